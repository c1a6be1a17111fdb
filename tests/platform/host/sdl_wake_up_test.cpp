// The built program in a window under a private X server, ended as a user
// and a desktop end it: a real pointer movement under -M, a real key that is
// no command under -K1, and SIGTERM. Each run writes its settings file
// beside the program, where its status and saved values are read back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/file_bytes.h"
#include "tests/platform/host/picture_files.h"
#include "tests/platform/host/xvfb_server.h"

namespace host {
namespace {

// The program copied into a temporary directory and started there in a
// window, its sound on SDL's dummy driver.
class WindowedSaver {
 public:
  explicit WindowedSaver(const char* built) {
    std::filesystem::copy_file(built, dir_.File("mglide"));
    // The one leak a sanitized build may report is SDL's: the read buffer
    // libdbus keeps for the whole process.
    std::ofstream(dir_.File("leaks.supp")) << "leak:libdbus-1.so\n";
  }
  ~WindowedSaver() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void Start(std::vector<std::string> arguments) {
    const std::string program = dir_.File("mglide");
    const std::string suppressions = "suppressions=" + dir_.File("leaks.supp");
    const std::string said = dir_.File("stderr");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("LSAN_OPTIONS", (suppressions + ":print_suppressions=0").c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  // The window titled Moonglide, once the program has opened it.
  std::string Window() const {
    const std::string found = RunCommand("timeout 30 xdotool search --sync --name '^Moonglide$'");
    return found.substr(0, found.find('\n'));
  }
  // Repeats `act` until the program has ended, at most `tries` times, and
  // returns its wait status (-1 when it did not end).
  int ActUntilEnded(const std::function<void(int)>& act, int tries) {
    for (int i = 0; i < tries; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      act(i);
    }
    return -1;
  }
  pid_t pid() const { return pid_; }
  std::string Said() const { return test_files::ReadBytes(dir_.File("stderr")); }
  std::string Setting(const std::string& key) const {
    const std::string ini = test_files::ReadBytes(dir_.File("MGLIDE.INI"));
    const std::string start = "\n" + key + " = ";
    const std::size_t at = ini.find(start);
    if (at == std::string::npos) return "(missing)";
    const std::size_t from = at + start.size();
    return ini.substr(from, ini.find("\r\n", from) - from);
  }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
};

struct WindowRun {
  const char* what;
  std::vector<std::string> options;
  // One try of the user's or the desktop's action, 100 ms apart.
  std::function<void(const std::string& window, pid_t pid, int attempt)> act;
  const char* status;
};

bool EndedWithCode0(int status) {
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A private X server, which DISPLAY points at for the program too, and
// xdotool to act in it.
class SdlWakeUp : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(built_, nullptr) << "MGLIDE_BIN is not set";
    std::string why;
    if (!server_.Start(why)) GTEST_SKIP() << "no X server for the SDL host: " << why;
    if (RunCommand("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  }

  const char* built_ = std::getenv("MGLIDE_BIN");
  XvfbServer server_;
};

TEST_F(SdlWakeUp, RealInputAndSigtermEndTheWindowedRun) {
  const WindowRun runs[] = {
      {"-M and the pointer moving over the window",
       {"-M"},
       [](const std::string& window, pid_t, int attempt) {
         // The first movement only sets the reference, and the first ten
         // frames take none as a wake-up.
         RunCommand("xdotool mousemove --window " + window + " " +
                    std::to_string(100 + (attempt % 2) * 60) + " 120 sleep 0.1");
       },
       "MOUSE_MOVED"},
      {"-K1 and a key that is no command",
       {"-K1"},
       [](const std::string& window, pid_t, int attempt) {
         if (attempt == 0) RunCommand("xdotool windowfocus --sync " + window);
         RunCommand("xdotool key q sleep 0.1");
       },
       "USER_ESC"},
      {"SIGTERM",
       {"-M", "-K"},
       [](const std::string&, pid_t pid, int attempt) {
         if (attempt == 5) kill(pid, SIGTERM);  // after half a second of animation
         RunCommand("sleep 0.1");
       },
       "USER_ESC"},
  };
  for (const WindowRun& c : runs) {
    SCOPED_TRACE(c.what);
    WindowedSaver saver(built_);
    std::vector<std::string> options = c.options;
    options.push_back("-F40");  // a changed setting, saved by the orderly exit
    saver.Start(options);
    const std::string window = saver.Window();
    ASSERT_FALSE(window.empty()) << "no window titled Moonglide";
    const pid_t pid = saver.pid();
    const int status = saver.ActUntilEnded([&](int attempt) { c.act(window, pid, attempt); }, 100);
    EXPECT_TRUE(EndedWithCode0(status)) << status;
    EXPECT_EQ(saver.Setting("status"), c.status);
    EXPECT_EQ(saver.Setting("frame_rate"), "40");
  }
}

// A serial line behind --com1, a pseudo-terminal here: a stream of bytes
// wakes a -P run with "COM_PORT"; a line whose far end goes away, as an
// unplugged adapter does, is dropped with one line on standard error, and
// the run goes on until the desktop ends it.
TEST_F(SdlWakeUp, ASerialLineWakesAndOneThatGoesAwayIsDropped) {
  struct LineRun {
    const char* what;
    bool goesAway;
    const char* status;
  };
  for (const LineRun c : {LineRun{"bytes arrive", false, "COM_PORT"},
                          LineRun{"the line goes away", true, "USER_ESC"}}) {
    SCOPED_TRACE(c.what);
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    // The program must not hold the far end open itself.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    WindowedSaver saver(built_);
    saver.Start({"-P", "-F40", std::string("--com1=") + name});
    ASSERT_FALSE(saver.Window().empty()) << "no window titled Moonglide";
    const pid_t pid = saver.pid();
    const int status = saver.ActUntilEnded(
        [&](int attempt) {
          if (!c.goesAway) {
            EXPECT_EQ(write(master, "xyz", 3), 3);
          } else if (attempt == 0) {
            close(std::exchange(master, -1));
          } else if (attempt == 10) {
            kill(pid, SIGTERM);
          }
          RunCommand("sleep 0.1");
        },
        100);
    EXPECT_TRUE(EndedWithCode0(status)) << status;
    EXPECT_EQ(saver.Setting("status"), c.status);
    EXPECT_EQ(saver.Setting("frame_rate"), "40");
    const std::string said = saver.Said();
    const std::string dropped = "COM1 shows no activity from now on\n";
    EXPECT_EQ(said.ends_with(dropped) ? 1 : 0, c.goesAway ? 1 : 0) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.goesAway ? 1 : 0) << said;
    if (master >= 0) close(master);
    close(slave);
  }
}

}  // namespace
}  // namespace host
