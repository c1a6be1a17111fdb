/*
 * Runs programs for the desktop tests without root's rights and gathers their exit status and
 * output. Under root the command is passed through runuser to a fixed account; otherwise it runs
 * as the current user. A blocking run is a start, a wait and a read of the output file, while a
 * test that must act on a live program starts it and waits later.
 */
#include "tests/desktop/ordinary_user.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace desktop_test {
namespace {

constexpr char kOrdinaryUser[] = "nobody";

bool IsRoot() {
  return geteuid() == 0;
}

// For root, HOME=/h and the word prog this gives: runuser -u nobody -- env -u XDG_CONFIG_HOME
// HOME=/h prog.
std::vector<std::string> CommandWords(const std::vector<std::string>& assignments,
                                      const std::vector<std::string>& words) {
  std::vector<std::string> command;
  if (IsRoot()) command = {"runuser", "-u", kOrdinaryUser, "--"};
  command.push_back("env");
  bool xdg_assigned = false;
  for (const std::string& assignment : assignments) {
    xdg_assigned = xdg_assigned || assignment.rfind("XDG_CONFIG_HOME=", 0) == 0;
  }
  // An XDG_CONFIG_HOME inherited from the tester would move the settings files. The option must
  // precede the assignments, as env stops reading options there.
  if (!xdg_assigned) command.insert(command.end(), {"-u", "XDG_CONFIG_HOME"});
  command.insert(command.end(), assignments.begin(), assignments.end());
  command.insert(command.end(), words.begin(), words.end());
  return command;
}

}  // namespace

std::filesystem::path MakeOpenTempDir(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  // mkdtemp makes the directory 0700, which the other account could not enter.
  chmod(pattern.c_str(), 0755);
  return pattern;
}

void GiveToOrdinaryUser(const std::filesystem::path& path) {
  if (!IsRoot()) return;  // this user's already
  const passwd* user = getpwnam(kOrdinaryUser);
  if (user != nullptr && chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
    std::perror("chown");
  }
}

pid_t StartAsOrdinaryUser(const std::vector<std::string>& assignments,
                          const std::vector<std::string>& words,
                          const std::filesystem::path& output_file) {
  std::vector<std::string> command = CommandWords(assignments, words);
  std::vector<char*> argv;
  // These pointers reach into command's strings, so command must stay unchanged until the spawn.
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // Follows the opening of 1, so that both streams share one file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int WaitForExit(pid_t pid) {
  int status = 0;
  // A failed start, a failed wait and death by a signal all give -1.
  if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

Ran RunAsOrdinaryUser(const std::vector<std::string>& assignments,
                      const std::vector<std::string>& words) {
  // The child opens this file before runuser switches accounts, so the directory can stay the
  // caller's.
  const std::filesystem::path output = MakeOpenTempDir("mg_run_") / "output";
  Ran ran;
  ran.status = WaitForExit(StartAsOrdinaryUser(assignments, words, output));
  std::ostringstream text;
  text << std::ifstream(output).rdbuf();
  ran.output = text.str();
  std::filesystem::remove_all(output.parent_path());
  return ran;
}

}  // namespace desktop_test
