/*
 * Starts the program under test as a child process and collects its exit code, stdout and stderr.
 * The constructor makes two fresh directories: one holds the copy of the program and its settings
 * file, the other is the working directory of the runs and receives their output. Most runs build
 * a word list and an environment, pass them through Launch to posix_spawn and end in Finish, which
 * waits and reads the output files back. RunDeleted forks by itself, because it executes an open
 * descriptor rather than a path. Each launch truncates the same two output files, so a result has
 * to be read before the next launch.
 */
#include "tests/blackbox/saver_in_temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "tests/file_bytes.h"

extern char** environ;

namespace blackbox {

namespace {

using test_files::ReadBytes;
using test_files::WriteBytes;

// mkdtemp overwrites the six X's in place, so the pattern has to be a mutable string: "mg_cwd_"
// becomes something like /tmp/mg_cwd_a1B2c3. On failure the path is empty.
std::filesystem::path MakeTempDir(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern)
                                            : std::filesystem::path();
}

std::vector<std::string> TheEnvironment() {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    environment.emplace_back(*variable);
  }
  return environment;
}

}  // namespace

SaverInTempDir::SaverInTempDir()
    : dir_(MakeTempDir("mg_saver_")), elsewhere_(MakeTempDir("mg_cwd_")) {
  const char* built = std::getenv("MGLIDE_BIN");
  EXPECT_NE(built, nullptr) << "MGLIDE_BIN is not set";
  // EXPECT_NE records the failure but does not return, so the null pointer must still be kept from
  // copy_file.
  if (built != nullptr) {
    std::filesystem::copy_file(built, Program());
  }
}

SaverInTempDir::~SaverInTempDir() {
  // The error_code overloads keep a failed removal from throwing out of the destructor, which
  // would end the whole test program.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  std::filesystem::remove_all(elsewhere_, ignored);
}

SaverRun SaverInTempDir::Run(const std::vector<std::string>& arguments) const {
  return RunAs(Program(), arguments);
}

std::vector<std::string> SaverInTempDir::HeadlessWords(
    const std::filesystem::path& program, const std::vector<std::string>& arguments) const {
  std::vector<std::string> words = {program.string(), "--headless"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

SaverRun SaverInTempDir::RunAs(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments) const {
  return Spawn(HeadlessWords(program, arguments), TheEnvironment());
}

pid_t SaverInTempDir::Start(const std::vector<std::string>& arguments) const {
  return Launch(HeadlessWords(Program(), arguments), TheEnvironment());
}

SaverRun SaverInTempDir::RunAsUser(const std::string& user, const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& variables) const {
  // Full paths are needed because posix_spawn does not search PATH. env takes the leading
  // NAME=value words as variables and runs the first word after them, so `variables` must come
  // before the program.
  std::vector<std::string> words = {"/usr/sbin/runuser", "-u", user, "--", "/usr/bin/env"};
  words.insert(words.end(), variables.begin(), variables.end());
  const std::vector<std::string> headless = HeadlessWords(program, arguments);
  words.insert(words.end(), headless.begin(), headless.end());
  return Spawn(words, TheEnvironment());
}

SaverRun SaverInTempDir::RunWith(const std::vector<std::string>& variables,
                                 const std::vector<std::string>& arguments) const {
  std::vector<std::string> environment = variables;
  for (const std::string& entry : TheEnvironment()) {
    // The name keeps its '=': "HOME=/root" gives "HOME=", which cannot match a variable called
    // HOMEPAGE.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    const bool replaced = std::any_of(variables.begin(), variables.end(),
                                      [&](const std::string& v) { return v.rfind(name, 0) == 0; });
    if (!replaced) {
      environment.push_back(entry);
    }
  }
  return Spawn(HeadlessWords(Program(), arguments), environment);
}

SaverRun SaverInTempDir::RunDeleted(const std::vector<std::string>& arguments) const {
  std::vector<std::string> words = HeadlessWords(Program(), arguments);
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  // The open descriptor keeps the file's contents alive after its name is removed, so the open has
  // to come before the remove.
  const int program = open(Program().c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(program, 0);
  std::filesystem::remove(Program());
  const std::string out = (elsewhere_ / "stdout").string();
  const std::string err = (elsewhere_ / "stderr").string();
  const pid_t pid = fork();
  if (pid == 0) {
    const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFile < 0 || errFile < 0 || dup2(outFile, 1) < 0 || dup2(errFile, 2) < 0 ||
        chdir(elsewhere_.c_str()) != 0) {
      // _exit skips the exit handlers and buffered output inherited from the test process. A
      // failed setup or exec thus shows up as exit code 127.
      _exit(127);
    }
    fexecve(program, argv.data(), environ);
    _exit(127);
  }
  close(program);
  return Finish(pid);
}

SaverRun SaverInTempDir::RunWithoutAWindow(const std::vector<std::string>& arguments) const {
  // HeadlessWords is not used here, since --headless must be left out for the program to try for a
  // window.
  std::vector<std::string> words = {Program().string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11"};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
        entry.rfind("SDL_VIDEODRIVER=", 0) != 0) {
      environment.push_back(entry);
    }
  }
  return Spawn(words, environment);
}

SaverRun SaverInTempDir::Spawn(std::vector<std::string> words,
                               const std::vector<std::string>& environment) const {
  return Finish(Launch(std::move(words), environment));
}

pid_t SaverInTempDir::Launch(std::vector<std::string> words,
                             const std::vector<std::string>& environment) const {
  // argv and envp only point into `words` and `variables`, so neither vector may change before
  // posix_spawn returns.
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment;
  std::vector<char*> envp;
  for (std::string& variable : variables) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);
  const std::string out = (elsewhere_ / "stdout").string();
  const std::string err = (elsewhere_ / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, elsewhere_.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << argv[0];
  // On failure posix_spawn leaves no usable pid; 0 tells Finish that there is nothing to wait for.
  return spawned == 0 ? pid : 0;
}

SaverRun SaverInTempDir::Finish(pid_t pid) const {
  SaverRun run;
  int status = 0;
  // waitpid would take 0 or -1 as a request for other children of the test, so such values,
  // including a failed fork's -1, return the default result with exit code -1.
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) {
    return run;
  }
  // A child killed by a signal also gives -1, but its output so far is still read.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadBytes(elsewhere_ / "stdout");
  run.err = ReadBytes(elsewhere_ / "stderr");
  return run;
}

std::string SaverInTempDir::ReadIni() const {
  return ReadBytes(Ini());
}

void SaverInTempDir::WriteIni(const std::string& bytes) const {
  WriteBytes(Ini(), bytes);
}

}  // namespace blackbox
