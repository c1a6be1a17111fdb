// The built program refuses bad host options and bad input scripts before
// anything starts: a message on standard error naming the option or the
// file and line, and exit status 2.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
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
    if (program == nullptr) return {};
    arguments.insert(arguments.begin(), program);
    return Run(arguments);
  }

  // The same with the address space limited to `kilobytes`.
  ProgramRun MglideWithin(int kilobytes, std::vector<std::string> arguments) {
    const char* program = std::getenv("MGLIDE_BIN");
    EXPECT_NE(program, nullptr) << "MGLIDE_BIN is not set";
    if (program == nullptr) return {};
    arguments.insert(
        arguments.begin(),
        {"/bin/sh", "-c", "ulimit -v " + std::to_string(kilobytes) + " && exec \"$0\" \"$@\"",
         program});
    return Run(arguments);
  }

  // Runs arguments[0] with the rest.
  ProgramRun Run(std::vector<std::string> arguments) {
    const std::string program = arguments[0];
    ProgramRun run;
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
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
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

// Only a regular file of at most 16 MB is read as a script: a directory
// would read as nothing, a device without end, and a FIFO would be waited on.
TEST_F(HostOptionsBlackBox, RefusesAnInputThatIsNoScriptFileNamingIt) {
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = Write("huge.txt", "10 key S\n");
  std::filesystem::resize_file(huge, (std::uintmax_t{16} << 20) + 1);
  const std::string missing = (dir_ / "no-such-script.txt").string();
  const struct {
    std::string file;
    const char* why;
  } cases[] = {
      {missing, ": No such file or directory"},
      {dir_.string(), ": not a regular file"},
      {"/dev/zero", ": not a regular file"},
      {fifo, ": not a regular file"},
      {huge, ": longer than 16 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ProgramRun run = Mglide({"--headless", "--input=" + c.file, "--frames=1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "mglide: " + c.file + ": cannot read the input script" + c.why + "\n");
    EXPECT_EQ(run.out, "");
  }
}

// An output that cannot be made is refused before the run; one that fails
// as it is written at the end (a full disk) is reported, with status 1.
TEST_F(HostOptionsBlackBox, OutputsThatCannotBeWrittenAreNeverTakenForMade) {
  const std::string full = (dir_ / "full").string();
  ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
  const struct {
    const char* option;
    const char* what;
  } outputs[] = {
      {"--screenshot=", "screenshot"},
      {"--record=", "recording"},
      {"--log=", "speaker log"},
  };
  for (const auto& output : outputs) {
    for (const std::string& file :
         {dir_.string(), std::string("/proc/no-such-dir/x"), (dir_ / "missing" / "x").string()}) {
      SCOPED_TRACE(output.option + file);
      const ProgramRun run = Mglide({"--headless", output.option + file, "--frames=3"});
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err.find("mglide: " + file + ": cannot "), 0u) << run.err;
      EXPECT_NE(run.err.find(output.what), std::string::npos) << run.err;
    }
  }
  // The program makes no sound yet, so its speaker log has nothing to lose.
  for (const char* option : {"--screenshot=", "--record="}) {
    SCOPED_TRACE(option);
    const ProgramRun run = Mglide({"--headless", option + full, "--frames=30"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("mglide: "), std::string::npos);
  }
}

// However little memory the process may have, it either cannot be loaded at
// all or runs; memory the host cannot have ends it as the program's own
// does, with "Out of memory" and status 255, never with an abort. (Where the
// program's own allocations fail first, they end it with their messages.)
TEST_F(HostOptionsBlackBox, TooLittleMemoryEndsWithTheProgramsOwnMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than any limit tried";
#else
  int out_of_memory = 0;
  bool ran = false;
  for (int kilobytes = 8 * 1024; kilobytes <= 96 * 1024 && !ran; kilobytes += 512) {
    SCOPED_TRACE(kilobytes);
    const ProgramRun run = MglideWithin(kilobytes, {"--headless", "--frames=3"});
    ran = run.status == 0;
    if (run.status == 255) {
      EXPECT_TRUE(run.out.rfind("Out of memory", 0) == 0 || run.out.rfind("Mem:", 0) == 0 ||
                  run.out == "Not enough memory to run.\n")
          << run.out;
      out_of_memory += run.out == "Out of memory";
    } else if (!ran) {
      EXPECT_EQ(run.status, 127) << run.err;  // the loader could not map the libraries
    }
  }
  EXPECT_TRUE(ran);
  EXPECT_GT(out_of_memory, 0);
#endif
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
