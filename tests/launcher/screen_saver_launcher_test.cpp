// The launcher's logic on the scripted Windows: the command-line rule, the
// program search, the do-not-disturb lists, the second launch, the command
// it starts, the failure messages, the once-a-second watch and the clean-up,
// and the Windows 95 setting. Each case compares the whole log of a run.
#include "launcher/screen_saver_launcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/launcher/default_settings.h"
#include "tests/launcher/fake_windows.h"

namespace launcher_test {
namespace {

using Log = std::vector<std::string>;

// The launcher's own directory on the scripted Windows is /opt/screen: the first place searched is
// always this path, so a file here is found before the current directory and PATH are tried.
const std::string kProgram = "/opt/screen/mglide";
const std::string kIni = "/opt/screen/MGLIDE.INI";
// The options come in two parts. "-s -t0 -m1 -p0 " opens every command; the rest is the
// command_line setting, and "-S0 -t0 -m1" takes its place when the setting is absent.
const std::string kCommand = "/opt/screen/mglide -s -t0 -m1 -p0 -S0 -t0 -m1";
const std::string kSetUpText =
    "To make changes to the settings in Moonglide,\npress F1 while the program is running.";
const std::string kCannotStartText =
    "Could not find MGLIDE.EXE in your WINDOWS directory.\n"
    "or in any other directory listed in your system PATH statement.\n\n"
    "Refer to the Moonglide MANUAL documentation for complete\n"
    "installation instructions.";
// The minor version is in the high byte and the major in the low one: 95 * 256 + 3 = 24323 means
// 3.95.
constexpr std::uint32_t kWindows95 = (95u << 8) | 3u;

// Log lines begin with the scripted time in milliseconds. The start happens before the timer's
// first tick, hence 0.
std::string Started(const std::string& command) {
  return "0 WinExec " + command + " show 8";
}

// The log of a run whose saver keeps its window until it ends at close_ms
// (a whole number of seconds plus a half): one watch a second until then.
Log WatchedRun(const std::string& command, int seconds) {
  // `seconds` counts the ticks that still find the window. With 2 the window closes at 2500, the
  // ticks at 1000 and 2000 raise it, and the tick at 3000 ends the run. With 0 the loop adds
  // nothing and the first tick ends it.
  Log log = {Started(command), "0 SetTimer 1000"};
  for (int second = 1; second <= seconds; ++second) {
    const std::string at = std::to_string(second * 1000) + " ";
    log.push_back(at + "BringWindowToTop 1");
    log.push_back(at + "OpenIcon 1");
  }
  // The launcher notices the closed window only at the next tick, so the end falls on a whole
  // second, half a second after the close.
  const std::string end = std::to_string((seconds + 1) * 1000) + " ";
  log.push_back(end + "PostQuitMessage 0");
  log.push_back(end + "KillTimer");
  return log;
}

// A run that showed a message and ended at the first tick.
Log MessageRun(const std::string& message) {
  // The timer is set even though nothing was started: the same watch ends this run, because its
  // first tick finds no saver window.
  return {"0 MessageBox [Moonglide 4.0] " + message, "0 SetTimer 1000", "1000 PostQuitMessage 0",
          "1000 KillTimer"};
}

// No settings file is added, so a test that adds none gets kCommand.
FakeWindows WithProgram() {
  FakeWindows windows;
  windows.files.insert(kProgram);
  return windows;
}

// One leading slash or dash is skipped, and then only the next character counts: "save" runs,
// while " s" and "//s" do not, since neither a space nor a second slash is skipped. Whatever does
// not mean run shows the set-up text.
TEST(Launcher, RunsOnlyForAnSAfterAnOptionalSlashOrDash) {
  struct Case {
    const char* commandLine;
    bool runs;
  };
  const Case cases[] = {
      {"s", true},    {"S", true},   {"/s", true},  {"/S", true},  {"-s", true},   {"-S", true},
      {"save", true}, {"/c", false}, {"/a", false}, {"/p", false}, {"-c", false},  {"", false},
      {"/", false},   {"-", false},  {"x", false},  {" s", false}, {"//s", false}, {"-/s", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(launcher::CommandLineMeansRun(c.commandLine), c.runs) << c.commandLine;
    FakeWindows windows = WithProgram();
    // The close at 1500 gives a started saver one watched tick and an end at 2000. A message run
    // is over at 1000, before this step is due.
    windows.At(1500, [&] { windows.CloseWindows("Moonglide"); });
    EXPECT_EQ(launcher::RunLauncher(windows, c.commandLine), 0) << c.commandLine;
    // RunLauncher returns 0 on both paths, so only the log tells a start from a message.
    EXPECT_EQ(windows.log, c.runs ? WatchedRun(kCommand, 1) : MessageRun(kSetUpText))
        << c.commandLine;
  }
}

// The search stops at the first hit, so `lookedFor` must end with the found path, or list every
// candidate when there is none. Each PATH piece loses at most one trailing slash before "/mglide"
// is added: "/usr/games//" gives "/usr/games//mglide", and "/" gives "/mglide". An empty piece
// gives "./mglide", which is looked for again even if it has already failed.
TEST(Launcher, LooksInItsOwnDirectoryThenTheCurrentOneThenPath) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::optional<std::string> path;
    std::string foundAs;  // "" when not found
    std::vector<std::string> lookedFor;
  };
  const Case cases[] = {
      {"own directory first",
       {kProgram, "./mglide", "/usr/bin/mglide"},
       "/usr/bin",
       "/opt/screen/mglide",
       {kProgram}},
      {"then the current one",
       {"./mglide", "/usr/bin/mglide"},
       "/usr/bin",
       "./mglide",
       {kProgram, "./mglide"}},
      {"then PATH in order",
       {"/usr/bin/mglide", "/usr/games/mglide"},
       "/usr/local/bin:/usr/bin:/usr/games",
       "/usr/bin/mglide",
       {kProgram, "./mglide", "/usr/local/bin/mglide", "/usr/bin/mglide"}},
      {"a piece with a trailing slash",
       {"/usr/games/mglide"},
       "/usr/bin/:/usr/games/",
       "/usr/games/mglide",
       {kProgram, "./mglide", "/usr/bin/mglide", "/usr/games/mglide"}},
      {"only one slash is dropped",
       {"/usr/games//mglide"},
       "/usr/games//",
       "/usr/games//mglide",
       {kProgram, "./mglide", "/usr/games//mglide"}},
      {"the root", {"/mglide"}, "/", "/mglide", {kProgram, "./mglide", "/mglide"}},
      {"an empty piece is the current directory",
       {},
       "/usr/bin::/usr/games:",
       "",
       {kProgram, "./mglide", "/usr/bin/mglide", "./mglide", "/usr/games/mglide", "./mglide"}},
      {"no PATH", {"/usr/bin/mglide"}, std::nullopt, "", {kProgram, "./mglide"}},
  };
  for (const Case& c : cases) {
    FakeWindows windows;
    windows.files.insert(c.files.begin(), c.files.end());
    // nullopt stands for an unset PATH; the search then ends after the first two places.
    windows.path = c.path;
    windows.At(500, [&] { windows.CloseWindows("Moonglide"); });
    EXPECT_EQ(launcher::RunLauncher(windows, "-s"), 0) << c.what;
    EXPECT_EQ(windows.lookedFor, c.lookedFor) << c.what;
    // A failed search shows its own message and never reaches WinExec. A hit is started under the
    // very path that was looked for, "./mglide" included.
    EXPECT_EQ(windows.log, c.foundAs.empty()
                               ? MessageRun("Cannot find: MGLIDE.EXE")
                               : WatchedRun(c.foundAs + " -s -t0 -m1 -p0 -S0 -t0 -m1", 0))
        << c.what;
  }
}

// Both directories hold a settings file. -f30 must win, because the file is taken from the
// directory of the program found and not from the launcher's own.
TEST(Launcher, ReadsTheSettingsFileBesideTheProgramItFound) {
  FakeWindows windows;
  windows.files.insert("/usr/games/mglide");
  windows.path = "/usr/games";
  windows.profiles["/usr/games/MGLIDE.INI"] = "[win_settings]\ncommand_line = -f30\n";
  windows.profiles[kIni] = "[win_settings]\ncommand_line = -f10\n";
  windows.At(500, [&] { windows.CloseWindows("Moonglide"); });
  EXPECT_EQ(launcher::RunLauncher(windows, "s"), 0);
  EXPECT_EQ(windows.log, WatchedRun("/usr/games/mglide -s -t0 -m1 -p0 -f30", 0));
}

// The two lists match differently. Programs are compared with module names without regard to case
// or extension, and a use count of 0 means not running. Window titles must match whole and in the
// same case. Both lists are split at commas without trimming, so "example1.exe, editor" holds the
// item " editor", which matches nothing.
TEST(Launcher, DoNotDisturbListsPreventTheStart) {
  struct Case {
    const char* what;
    const char* app;
    const char* win;
    std::map<std::string, int> modules;
    std::vector<std::string> openWindows;
    bool starts;
  };
  const Case cases[] = {
      {"a listed program runs", "example1.exe,editor", "", {{"EDITOR", 1}}, {}, false},
      {"listed with its extension", "editor.exe", "", {{"EDITOR", 2}}, {}, false},
      {"listed in another case", "Editor", "", {{"EDITOR", 1}}, {}, false},
      {"a listed program no longer in use", "editor", "", {{"EDITOR", 0}}, {}, true},
      {"a program after ', '", "example1.exe, editor", "", {{"EDITOR", 1}}, {}, true},
      {"no program of the list", "example1.exe,example2", "", {{"EDITOR", 1}}, {}, true},
      {"a listed window is open", "", "Example Title1,Inbox - Mail", {}, {"Inbox - Mail"}, false},
      {"a window after ', '", "", "Example Title1, Inbox - Mail", {}, {"Inbox - Mail"}, true},
      {"a title in another case", "", "inbox - mail", {}, {"Inbox - Mail"}, true},
      {"a title that only begins alike", "", "Inbox", {}, {"Inbox - Mail"}, true},
      {"empty items between commas", ",,editor,", "", {{"EDITOR", 1}}, {}, false},
      {"empty lists", "", "", {{"EDITOR", 1}}, {"Inbox - Mail"}, true},
  };
  for (const Case& c : cases) {
    FakeWindows windows = WithProgram();
    // The -k1 setting shows that the same file supplies the lists and, when the start goes ahead,
    // the options.
    windows.profiles[kIni] = std::string("[disturb_not]\r\napp = ") + c.app + "\r\nwin = " + c.win +
                             "\r\n[win_settings]\r\ncommand_line = -k1\r\n";
    windows.modules = c.modules;
    for (const std::string& title : c.openWindows) windows.OpenWindow(title);
    windows.At(500, [&] { windows.CloseWindows("Moonglide"); });
    EXPECT_EQ(launcher::RunLauncher(windows, "/s"), 0) << c.what;
    if (c.starts) {
      // front() on an empty log would be undefined, so a missing start must leave the test here.
      ASSERT_FALSE(windows.log.empty()) << c.what;
      EXPECT_EQ(windows.log.front(), Started("/opt/screen/mglide -s -t0 -m1 -p0 -k1")) << c.what;
    } else {
      // A prevented start leaves no trace: no message, no timer, and still a return value of 0.
      EXPECT_EQ(windows.log, Log{}) << c.what;
    }
  }
}

// The program is present, so the empty log comes from the open window and not from a failed
// search.
TEST(Launcher, ASecondLaunchFindsTheSaversWindowAndEndsAtOnce) {
  FakeWindows windows = WithProgram();
  windows.OpenWindow("Moonglide", 3);
  EXPECT_EQ(launcher::RunLauncher(windows, "-S"), 0);
  EXPECT_EQ(windows.log, Log{});
}

// Section and key names match in any case. Blanks around the value are dropped but those inside
// stay, so "   -f30  -e " becomes "-f30  -e". A key that is present but empty adds nothing and
// leaves the trailing space, unlike a missing key, which brings in the default options.
TEST(Launcher, StartsTheSaverWithTheScreenSaverOptionsAndThoseOfTheSettingsFile) {
  const std::string defaults = DefaultSettingsText();
  struct Case {
    const char* what;
    std::optional<std::string> ini;
    std::string command;
  };
  const Case cases[] = {
      {"the default settings file", defaults, "/opt/screen/mglide -s -t0 -m1 -p0 -k1"},
      {"no settings file", std::nullopt, kCommand},
      {"no command_line", "[disturb_not]\r\napp = x\r\n", kCommand},
      {"command_line in another section", "[disturb_not]\r\ncommand_line = -f30\r\n", kCommand},
      {"names in another case", "[WIN_SETTINGS]\r\nCommand_Line =   -f30  -e \r\n",
       "/opt/screen/mglide -s -t0 -m1 -p0 -f30  -e"},
      {"an empty command_line", "[win_settings]\r\ncommand_line =\r\n",
       "/opt/screen/mglide -s -t0 -m1 -p0 "},
  };
  for (const Case& c : cases) {
    FakeWindows windows = WithProgram();
    if (c.ini) windows.profiles[kIni] = *c.ini;
    // Two ticks, at 1000 and 2000, find the window; the one at 3000 ends the run.
    windows.At(2500, [&] { windows.CloseWindows("Moonglide"); });
    EXPECT_EQ(launcher::RunLauncher(windows, "s"), 0) << c.what;
    EXPECT_EQ(windows.log, WatchedRun(c.command, 2)) << c.what;
  }
}

// WinExec reports failure by a small number, here 2; the Windows 95 cases use 33 for success. The
// message does not end the run by itself: the timer is still set, and its first tick finds no
// window.
TEST(Launcher, AFailedStartShowsTheFourPieceMessageAndEndsAtTheFirstTick) {
  FakeWindows windows = WithProgram();
  windows.execResult = 2;
  EXPECT_EQ(launcher::RunLauncher(windows, "s"), 0);
  EXPECT_EQ(windows.log,
            (Log{Started(kCommand), "0 MessageBox [Moonglide 4.0] exclamation " + kCannotStartText,
                 "0 SetTimer 1000", "1000 PostQuitMessage 0", "1000 KillTimer"}));
}

// The PostQuitMessage line at 1500 is the test's own call. As the saver's window is still open
// then, the clean-up goes on to TerminateApp after stopping the timer; a run that ends because the
// window closed logs no such line.
TEST(Launcher, AQuitWhileTheSaverRunsEndsItsTask) {
  FakeWindows windows = WithProgram();
  windows.At(1500, [&] { windows.PostQuitMessage(0); });
  EXPECT_EQ(launcher::RunLauncher(windows, "s"), 0);
  EXPECT_EQ(windows.log,
            (Log{Started(kCommand), "0 SetTimer 1000", "1000 BringWindowToTop 1", "1000 OpenIcon 1",
                 "1500 PostQuitMessage 0", "1500 KillTimer", "1500 TerminateApp 7 flags 1"}));
}

// The open window that ends a second "-S" launch at once does not stop "/c". The watch goes by the
// window, not by a start of its own, so it raises a saver that this run never launched. The close
// at 2200 is noticed at 3000.
TEST(Launcher, SetUpKeepsARunningSaverInFrontUntilItEnds) {
  FakeWindows windows = WithProgram();
  windows.OpenWindow("Moonglide", 3);
  windows.At(2200, [&] { windows.CloseWindows("Moonglide"); });
  EXPECT_EQ(launcher::RunLauncher(windows, "/c"), 0);
  EXPECT_EQ(windows.log,
            (Log{"0 MessageBox [Moonglide 4.0] " + kSetUpText, "0 SetTimer 1000",
                 "1000 BringWindowToTop 1", "1000 OpenIcon 1", "2000 BringWindowToTop 1",
                 "2000 OpenIcon 1", "3000 PostQuitMessage 0", "3000 KillTimer"}));
}

// Setting 97 is turned on only when a start is about to be tried, and turned off as the last step
// of every run that reaches the timer. A failed start therefore clears it too, and so does set-up,
// which never set it. The two early exits, for a listed window and for a running saver, leave it
// alone.
TEST(Launcher, TheWindows95SettingIsSetJustBeforeTheStartAndClearedAtTheEnd) {
  const std::string kSet = "0 SystemParametersInfo 97 1";
  struct Case {
    const char* what;
    std::uint32_t version;
    unsigned execResult;
    std::vector<std::string> openWindows;
    const char* commandLine;
    Log log;
  };
  // The last two cases pin down the version test: 3.10 does not qualify, and neither does 95 in
  // the low byte with 3 in the high one, which would pass if the bytes were swapped.
  const Case cases[] = {
      {"a run",
       kWindows95,
       33,
       {},
       "s",
       {kSet, Started(kCommand), "0 SetTimer 1000", "1000 BringWindowToTop 1", "1000 OpenIcon 1",
        "2000 PostQuitMessage 0", "2000 KillTimer", "2000 SystemParametersInfo 97 0"}},
      {"a failed start",
       kWindows95,
       2,
       {},
       "s",
       {kSet, Started(kCommand), "0 MessageBox [Moonglide 4.0] exclamation " + kCannotStartText,
        "0 SetTimer 1000", "1000 PostQuitMessage 0", "1000 KillTimer",
        "1000 SystemParametersInfo 97 0"}},
      {"set up",
       kWindows95,
       33,
       {},
       "/c",
       {"0 MessageBox [Moonglide 4.0] " + kSetUpText, "0 SetTimer 1000", "1000 PostQuitMessage 0",
        "1000 KillTimer", "1000 SystemParametersInfo 97 0"}},
      {"a do-not-disturb window", kWindows95, 33, {"Inbox"}, "s", {}},
      {"the saver already runs", kWindows95, 33, {"Moonglide"}, "s", {}},
      {"Windows 3.1", (10u << 8) | 3u, 33, {}, "s", WatchedRun(kCommand, 1)},
      {"Windows 3.95 read the wrong way round",
       (3u << 8) | 95u,
       33,
       {},
       "s",
       WatchedRun(kCommand, 1)},
  };
  for (const Case& c : cases) {
    FakeWindows windows = WithProgram();
    // This list matters only to the case that opens "Inbox"; it has no command_line, so the other
    // starts still use kCommand.
    windows.profiles[kIni] = "[disturb_not]\nwin=Inbox\n";
    windows.version = c.version;
    windows.execResult = c.execResult;
    for (const std::string& title : c.openWindows) windows.OpenWindow(title, 3);
    windows.At(1500, [&] { windows.CloseWindows("Moonglide"); });
    EXPECT_EQ(launcher::RunLauncher(windows, c.commandLine), 0) << c.what;
    EXPECT_EQ(windows.log, c.log) << c.what;
  }
}

}  // namespace
}  // namespace launcher_test
