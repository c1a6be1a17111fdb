// The built program refuses bad host options and bad input scripts before
// anything starts: a message on standard error naming the option or the
// file and line, and exit status 2.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

class HostOptionsBlackBox : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("mg_host_options_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& contents) {
    std::ofstream(dir_ / name) << contents;
    return (dir_ / name).string();
  }

  // Runs $MGLIDE_BIN with `arguments`, standard output and error to files.
  ProgramRun Mglide(std::vector<std::string> arguments) {
    const char* program = std::getenv("MGLIDE_BIN");
    EXPECT_NE(program, nullptr) << "MGLIDE_BIN is not set";
    ProgramRun run;
    if (program == nullptr) return run;
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string out = (dir_ / "stdout").string(), err = (dir_ / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << program;
    int wait_status = 0;
    if (spawned != 0 || waitpid(pid, &wait_status, 0) != pid) return run;
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
  }

  std::filesystem::path dir_;
};

TEST_F(HostOptionsBlackBox, RefusesBadOptionsWithStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"--headless", "--bogus", "-F30"}, "mglide: unknown option --bogus"},
      {{"--headless", "--frames=many"}, "mglide: --frames=many: bad value"},
      {{"--headless", "--frame-cost=-3"}, "mglide: --frame-cost=-3: bad value"},
      {{"--fullscreen=yes", "--headless"}, "mglide: --fullscreen=yes: --fullscreen takes no value"},
      {{"--headless", "--input"}, "mglide: --input: needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    const ProgramRun run = Mglide(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(HostOptionsBlackBox, RefusesAMissingInputFileNamingIt) {
  const std::string missing = (dir_ / "no-such-script.txt").string();
  const ProgramRun run = Mglide({"--headless", "--input=" + missing, "--frames=1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "mglide: " + missing + ": cannot read the input script\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(HostOptionsBlackBox, RefusesAMalformedScriptLineNamingFileAndLine) {
  struct Case {
    const char* script;
    const char* message;  // after "FILE:"
  };
  const Case cases[] = {
      {"# keys\n10 key S\n20 key Hyper\n", "3: unknown key name \"Hyper\""},
      {"10 squeak\n", "1: unknown event \"squeak\""},
      {"10 key S\nsoon key S\n", "2: bad time \"soon\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string script = Write("script.txt", c.script);
    const ProgramRun run = Mglide({"--headless", "--input=" + script});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.find("mglide: " + script + ":" + c.message), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(HostOptionsBlackBox, HelpListsTheHostOptionsAndExits0) {
  const ProgramRun run = Mglide({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--headless", "--frames=N", "--input=FILE", "--screenshot=FILE.png",
                             "--record=FILE.gif", "--log=FILE", "--com1=DEVICE", "--scale=N"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(run.err, "");
}

}  // namespace
