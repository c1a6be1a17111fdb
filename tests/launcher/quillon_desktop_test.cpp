// quillon on a real X server, starting the real mglide: the command line it
// gives the saver, the do-not-disturb lists met by a real window and a real
// process, the second launch, keeping the saver in front, the end with the
// saver's window, the signals of an idle daemon, and the set-up message as a
// dialog or on standard error.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/launcher/quillon_on_desktop.h"

namespace launcher_test {
namespace {

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool HasStatus(const std::string& ini, const std::string& status) {
  return ini.find("\nstatus = " + status + "\r\n") != std::string::npos;
}

// The default settings file with other do-not-disturb lists.
std::string WithLists(std::string ini, const std::string& app, const std::string& win) {
  const std::string oldApp = "app = example1.exe,example2\r\n";
  const std::string oldWin = "win = Example Window Title1,Example Title2\r\n";
  ini.replace(ini.find(oldApp), oldApp.size(), "app = " + app + "\r\n");
  ini.replace(ini.find(oldWin), oldWin.size(), "win = " + win + "\r\n");
  return ini;
}

class QuillonDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!desktop_.StartDesktop(why)) GTEST_SKIP() << "no X server: " << why;
  }

  // Starts `quillon -s` and waits for the saver's window; the saver's pid.
  pid_t StartSaver(pid_t& launcher) {
    launcher = desktop_.Launch({"-s"});
    const pid_t saver = QuillonOnDesktop::WaitForProcessOf(desktop_.Saver());
    EXPECT_NE(saver, 0) << "quillon started no mglide";
    EXPECT_NE(desktop_.WaitForWindow("Moonglide"), 0u) << "mglide showed no window";
    return saver;
  }

  QuillonOnDesktop desktop_;
};

TEST_F(QuillonDesktop, StartsTheSaverFullScreenWithTheScreenSaverOptionsAndEndsWithIt) {
  pid_t launcher = 0;
  const pid_t saver = StartSaver(launcher);
  ASSERT_NE(saver, 0);
  // mglide upper-cases its own options in place, as its DOS original did,
  // and /proc shows the arguments as they are now; its host options keep
  // their case.
  const std::vector<std::string> expected = {
      desktop_.Saver().string(), "--fullscreen", "-S", "-T0", "-M1", "-P0", "-K1"};
  std::vector<std::string> seen = QuillonOnDesktop::CommandLineOf(saver);
  for (std::size_t i = 2; i < seen.size(); ++i) seen[i] = UpperCase(seen[i]);
  EXPECT_EQ(seen, expected);

  // A second launch finds the saver's window and ends at once, starting nothing.
  const pid_t second = desktop_.Launch({"-s"});
  EXPECT_EQ(desktop_.WaitForExit(second), 0);
  EXPECT_EQ(QuillonOnDesktop::ProcessesOf(desktop_.Saver()), std::vector<pid_t>{saver});

  // The launcher keeps the saver's window in front of one opened above it.
  const std::uint64_t window = desktop_.FindWindow("Moonglide");
  const std::uint64_t intruder = desktop_.OpenWindow("Intruder");
  bool inFront = false;
  for (int waited_ms = 0; !inFront && waited_ms < kPatience_ms; waited_ms += 100) {
    const std::vector<std::uint64_t> order = desktop_.StackingOrder();
    inFront = std::find(order.begin(), order.end(), window) >
              std::find(order.begin(), order.end(), intruder);
    if (!inFront) usleep(100 * 1000);
  }
  EXPECT_TRUE(inFront) << "the saver's window stayed behind another";

  // Closing the saver's window ends the saver (as Esc does) and the launcher
  // at its next watch, about a second later.
  const auto closed = std::chrono::steady_clock::now();
  desktop_.AskToClose(window);
  EXPECT_EQ(desktop_.WaitForExit(launcher), 0);
  const auto took_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - closed)
                           .count();
  std::printf("the launcher ended %lld ms after the saver's window was closed\n",
              static_cast<long long>(took_ms));
  EXPECT_TRUE(QuillonOnDesktop::ProcessesOf(desktop_.Saver()).empty());
  EXPECT_TRUE(HasStatus(desktop_.ReadIni(), "USER_ESC")) << desktop_.ReadIni();
}

// How a desktop or idle daemon stops a saver: the launcher passes it on.
TEST_F(QuillonDesktop, ASignalToTheLauncherEndsTheSaverWithItsSettingsSaved) {
  const std::string defaults = desktop_.ReadIni();
  ASSERT_TRUE(HasStatus(defaults, "Default")) << defaults;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    desktop_.WriteIni(defaults);
    pid_t launcher = 0;
    ASSERT_NE(StartSaver(launcher), 0) << strsignal(signal);
    kill(launcher, signal);
    EXPECT_EQ(desktop_.WaitForExit(launcher), 0) << strsignal(signal);
    EXPECT_TRUE(QuillonOnDesktop::ProcessesOf(desktop_.Saver()).empty()) << strsignal(signal);
    EXPECT_TRUE(HasStatus(desktop_.ReadIni(), "USER_ESC")) << strsignal(signal);
  }
}

TEST_F(QuillonDesktop, TheLauncherEndsOnlyTheSaverItStartedAndKillsOneThatStays) {
  // A saver that ignores SIGTERM, given its options through command_line.
  std::filesystem::copy_file(SAVER_STAND_IN_BIN, desktop_.Saver(),
                             std::filesystem::copy_options::overwrite_existing);
  const std::string defaults = desktop_.ReadIni();
  const long self = getpid();
  struct Case {
    const char* what;
    std::string options;
    long owner;  // whom the saver's window names in the end
    bool saverEnds;
  };
  const Case cases[] = {
      {"the window of the saver it started", "--stubborn", 0, true},
      {"a window that names another process", "--stubborn --claim=" + std::to_string(self), self,
       false},
  };
  for (const Case& c : cases) {
    std::string ini = defaults;
    const std::string oldLine = "command_line = -k1\r\n";
    ini.replace(ini.find(oldLine), oldLine.size(), "command_line = " + c.options + "\r\n");
    desktop_.WriteIni(ini);
    const pid_t launcher = desktop_.Launch({"-s"});
    const pid_t saver = QuillonOnDesktop::WaitForProcessOf(desktop_.Saver());
    const std::uint64_t window = desktop_.WaitForWindow("Moonglide");
    ASSERT_NE(window, 0u) << c.what;
    const long owner = c.owner != 0 ? c.owner : saver;
    for (int waited_ms = 0; desktop_.WindowOwner(window) != owner && waited_ms < kPatience_ms;
         waited_ms += 20) {
      usleep(20 * 1000);
    }
    ASSERT_EQ(desktop_.WindowOwner(window), owner) << c.what;
    const auto ended = std::chrono::steady_clock::now();
    kill(launcher, SIGTERM);
    EXPECT_EQ(desktop_.WaitForExit(launcher), 0) << c.what;
    std::printf("%s: the launcher ended %lld ms after SIGTERM\n", c.what,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - ended)
                                           .count()));
    EXPECT_EQ(QuillonOnDesktop::ProcessesOf(desktop_.Saver()).empty(), c.saverEnds) << c.what;
    const std::vector<pid_t> left = QuillonOnDesktop::ProcessesOf(desktop_.Saver());
    if (std::find(left.begin(), left.end(), saver) != left.end()) kill(saver, SIGKILL);
    for (int waited_ms = 0;
         !QuillonOnDesktop::ProcessesOf(desktop_.Saver()).empty() && waited_ms < kPatience_ms;
         waited_ms += 20) {
      usleep(20 * 1000);
    }
  }
}

TEST_F(QuillonDesktop, AListedWindowOrRunningProgramKeepsTheSaverFromStarting) {
  // A program of the test's own, running under a name of its choosing.
  const std::filesystem::path busy = desktop_.dir() / "busytool";
  std::filesystem::copy_file("/bin/sleep", busy);
  std::string busyPath = busy.string();
  std::string seconds = "60";
  char* argv[] = {busyPath.data(), seconds.data(), nullptr};
  pid_t busyPid = 0;
  ASSERT_EQ(posix_spawn(&busyPid, argv[0], nullptr, nullptr, argv, environ), 0);
  desktop_.OpenWindow("Quiet Please");
  struct Case {
    const char* what;
    const char* app;
    const char* win;
    bool starts;
  };
  const Case cases[] = {
      {"a window titled as listed", "example1.exe", "Example Title,Quiet Please", false},
      {"a program listed with an extension", "example1.exe,busytool.exe", "", false},
      {"a program listed in another case", "BusyTool", "", false},
      {"a title after ', ' and a program that only begins alike", "busy",
       "Example Title, Quiet Please", true},
  };
  const std::string defaults = desktop_.ReadIni();
  for (const Case& c : cases) {
    const std::string ini = WithLists(defaults, c.app, c.win);
    desktop_.WriteIni(ini);
    const pid_t launcher = desktop_.Launch({"-s"});
    if (c.starts) {
      EXPECT_NE(QuillonOnDesktop::WaitForProcessOf(desktop_.Saver()), 0) << c.what;
      const std::uint64_t saver = desktop_.WaitForWindow("Moonglide");
      ASSERT_NE(saver, 0u) << c.what;
      desktop_.AskToClose(saver);
    }
    EXPECT_EQ(desktop_.WaitForExit(launcher), 0) << c.what;
    EXPECT_TRUE(QuillonOnDesktop::ProcessesOf(desktop_.Saver()).empty()) << c.what;
    // The saver writes its exit status when it ends: a launcher that ended
    // at once left the file as it was.
    EXPECT_EQ(desktop_.ReadIni() == ini, !c.starts) << c.what;
  }
  kill(busyPid, SIGKILL);
  waitpid(busyPid, nullptr, 0);
}

TEST_F(QuillonDesktop, SetUpShowsItsMessageInADialog) {
  const std::string ini = desktop_.ReadIni();
  const pid_t launcher = desktop_.Launch({"/c"});
  const std::uint64_t dialog = desktop_.WaitForWindow("Moonglide 4.0");
  ASSERT_NE(dialog, 0u) << "no dialog captioned Moonglide 4.0";
  const char* keep = std::getenv("MG_KEEP_SCREENSHOT");
  const std::filesystem::path shot =
      keep != nullptr ? std::filesystem::path(keep) : desktop_.dir() / "setup.png";
  // The dialog is drawn once it is exposed: its text and button show as
  // black on white.
  std::vector<std::uint32_t> pixels;
  for (int waited_ms = 0; waited_ms < kPatience_ms; waited_ms += 100) {
    pixels = desktop_.Photograph(dialog, shot);
    if (std::count(pixels.begin(), pixels.end(), 0u) > 200) break;
    usleep(100 * 1000);
  }
  EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0u), 200) << "the dialog shows no text";
  EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFFFFFFu), 1000);
  EXPECT_NE(desktop_.WaitForProcessOf(desktop_.dir() / "quillon"), 0);
  desktop_.PressReturnIn(dialog);
  EXPECT_EQ(desktop_.WaitForExit(launcher), 0);
  EXPECT_EQ(desktop_.ReadIni(), ini);
}

// Under a window manager: top-level windows are its managed clients inside
// its frames, full screen is its to grant, and a window can be minimised.
class QuillonUnderAWindowManager : public QuillonDesktop {
 protected:
  void SetUp() override {
    QuillonDesktop::SetUp();
    if (IsSkipped()) return;
    std::string why;
    if (!desktop_.StartWindowManager(why)) GTEST_SKIP() << "no window manager: " << why;
  }
};

TEST_F(QuillonUnderAWindowManager, TheSaverRunsFullScreen) {
  pid_t launcher = 0;
  ASSERT_NE(StartSaver(launcher), 0);
  const std::uint64_t window = desktop_.FindWindow("Moonglide");
  for (int waited_ms = 0;
       desktop_.SizeOf(window) != desktop_.ScreenSize() && waited_ms < kPatience_ms;
       waited_ms += 20) {
    usleep(20 * 1000);
  }
  EXPECT_EQ(desktop_.SizeOf(window), desktop_.ScreenSize());
  kill(launcher, SIGTERM);
  EXPECT_EQ(desktop_.WaitForExit(launcher), 0);
  EXPECT_TRUE(HasStatus(desktop_.ReadIni(), "USER_ESC")) << desktop_.ReadIni();
}

TEST_F(QuillonUnderAWindowManager, AMinimisedSaverIsRestoredAtTheNextWatch) {
  // The real saver would take the pointer's jump on minimising as the user's
  // return; the stand-in senses nothing.
  std::filesystem::copy_file(SAVER_STAND_IN_BIN, desktop_.Saver(),
                             std::filesystem::copy_options::overwrite_existing);
  pid_t launcher = 0;
  const pid_t saver = StartSaver(launcher);
  ASSERT_NE(saver, 0);
  const std::uint64_t window = desktop_.FindWindow("Moonglide");
  constexpr long kNormal = 1;
  constexpr long kIconic = 3;
  for (int waited_ms = 0; desktop_.WmState(window) != kNormal && waited_ms < kPatience_ms;
       waited_ms += 20) {
    usleep(20 * 1000);
  }
  ASSERT_EQ(desktop_.WmState(window), kNormal);
  host::RunCommand("xdotool windowminimize " + std::to_string(window));
  bool minimised = false;
  bool restored = false;
  for (int waited_ms = 0; !restored && waited_ms < kPatience_ms; waited_ms += 20) {
    const long state = desktop_.WmState(window);
    minimised = minimised || state == kIconic;
    restored = minimised && state == kNormal;
    usleep(20 * 1000);
  }
  EXPECT_TRUE(minimised) << "the window manager did not minimise the saver";
  EXPECT_TRUE(restored) << "the launcher did not restore the saver";
  kill(launcher, SIGTERM);
  EXPECT_EQ(desktop_.WaitForExit(launcher), 0);
  EXPECT_TRUE(QuillonOnDesktop::ProcessesOf(desktop_.Saver()).empty());
}

TEST(QuillonWithoutADisplay, SaysItsMessagesOnStandardError) {
  struct Case {
    const char* what;
    const char* argument;
    bool withSaver;
    std::string said;
  };
  const Case cases[] = {
      {"set up", "/c", true,
       "Moonglide 4.0: To make changes to the settings in Moonglide,\n"
       "press F1 while the program is running.\n"},
      {"no saver to be found", "-s", false, "Moonglide 4.0: Cannot find: MGLIDE.EXE\n"},
  };
  for (const Case& c : cases) {
    QuillonOnDesktop desktop;
    if (!c.withSaver) std::filesystem::remove(desktop.Saver());
    const std::string command = "cd '" + desktop.dir().string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY PATH=/nonexistent " +
                                "./quillon " + c.argument + " 2>&1; echo status $?";
    EXPECT_EQ(host::RunCommand(command), c.said + "status 0\n") << c.what;
  }
}

}  // namespace
}  // namespace launcher_test
