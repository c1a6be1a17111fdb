// Wake-up sensing through the built program: mouse, buttons, serial bytes
// and keys from an input script, under -M, -P and -K, checked in the
// settings file the run writes back. Each run is cut short by --frames; a
// scripted S late in the run tells whether the run was still going then
// (bird_speed 55) or had already ended (50).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/blackbox/saver_in_temp_dir.h"
#include "tests/blackbox/settings_lines.h"

namespace {

using blackbox::SaverInTempDir;
using blackbox::SaverRun;
using blackbox::ScriptOption;
using blackbox::SettingOf;

constexpr const char* kStillRunning = "55";  // the late S was taken
constexpr const char* kEnded = "50";         // the run ended before it

struct WakeRun {
  const char* what;
  std::vector<std::string> options;
  std::string script;  // "90 key S" is added: the late S
  const char* status;
  const char* birdSpeed;
};

void ExpectRuns(const std::vector<WakeRun>& runs) {
  for (const WakeRun& c : runs) {
    SCOPED_TRACE(c.what);
    SaverInTempDir saver;
    std::vector<std::string> arguments = c.options;
    arguments.push_back("--frames=100");
    arguments.push_back(ScriptOption(saver, c.script + "90 key S\n"));
    const SaverRun run = saver.Run(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string ini = saver.ReadIni();
    EXPECT_EQ(SettingOf(ini, "status"), c.status);
    EXPECT_EQ(SettingOf(ini, "bird_speed"), c.birdSpeed);
  }
}

TEST(WakeUpRun, WithoutSensingOnlyEscAndResetEndTheRun) {
  ExpectRuns({
      {"mouse, buttons, a byte stream and keys that are no commands",
       {},
       "15 mouse 100 100\n30 mouse 300 300\n35 button left down\n36 button right down\n"
       "40 serial 1 50\n45 key q\n50 key Space\n",
       "USER_ESC",
       kStillRunning},
      {"Esc", {}, "30 key Esc\n", "USER_ESC", kEnded},
      {"-M0 -P0 turn the sensing off again",
       {"-M", "-P", "-M0", "-P0"},
       "15 mouse 100 100\n30 mouse 300 300\n40 serial 1 50\n",
       "USER_ESC",
       kStillRunning},
  });
}

// Frames shown count the two of the set-up: frame N comes after N - 2 frame
// steps, and the start-up quiet countdown of 10 reaches 0 at frame 12. The
// reference starts unset (-1, -1), so the driver's pointer at the centre of
// the screen is already the first movement, which only sets it; a pointer
// within 2 of that corner is not.
TEST(WakeUpRun, MouseMovementWakesOnlyFromASetReferenceAfterTheQuietFrames) {
  ExpectRuns({
      {"the first movement only sets the reference",
       {"-M"},
       "0 mouse 1 1\n20 mouse 100 100\n",
       "USER_ESC",
       kStillRunning},
      {"a second movement wakes",
       {"-M"},
       "0 mouse 1 1\n20 mouse 100 100\n40 mouse 200 200\n",
       "MOUSE_MOVED",
       kEnded},
      {"the pointer at the centre was the first movement",
       {"-M"},
       "20 mouse 100 100\n",
       "MOUSE_MOVED",
       kEnded},
      {"movements in the quiet frames only set the reference",
       {"-M"},
       "3 mouse 100 100\n6 mouse 200 200\n10 mouse 300 300\n",
       "USER_ESC",
       kStillRunning},
      {"a reference set in the quiet frames counts after them",
       {"-M"},
       "3 mouse 100 100\n30 mouse 300 300\n",
       "MOUSE_MOVED",
       kEnded},
      {"jitter of 2 never wakes",
       {"-M"},
       "20 mouse 322 173\n30 mouse 318 177\n40 mouse 320 175\n",
       "USER_ESC",
       kStillRunning},
      {"3 across wakes", {"-M"}, "20 mouse 323 175\n", "MOUSE_MOVED", kEnded},
      {"3 up wakes", {"-M"}, "20 mouse 320 172\n", "MOUSE_MOVED", kEnded},
  });
}

TEST(WakeUpRun, AHeldButtonWakesWithoutMovement) {
  ExpectRuns({
      {"left", {"-M"}, "30 button left down\n", "MOUSE_CLICKED", kEnded},
      {"right", {"-M"}, "30 button right down\n", "MOUSE_CLICKED", kEnded},
      {"even in the quiet frames", {"-M"}, "4 button left down\n", "MOUSE_CLICKED", kEnded},
      {"a click let go before the next poll",
       {"-M"},
       "30 button left down\n+0ms button left up\n",
       "USER_ESC",
       kStillRunning},
  });
}

TEST(WakeUpRun, AByteStreamOnASerialPortWakesAndAStrayByteDoesNot) {
  ExpectRuns({
      {"a stream on COM1", {"-P"}, "30 serial 1 20\n", "COM_PORT", kEnded},
      {"two bytes at once overrun COM2", {"-P1"}, "30 serial 2 2\n", "COM_PORT", kEnded},
      {"one stray byte", {"-P"}, "30 serial 1 1\n", "USER_ESC", kStillRunning},
      {"a second stray byte, as nothing reads the first",
       {"-P"},
       "30 serial 1 1\n60 serial 1 1\n",
       "COM_PORT",
       kEnded},
      {"COM3 is absent headless", {"-P"}, "30 serial 3 20\n", "USER_ESC", kStillRunning},
  });
}

// A command key restarts a grace of 10 frames in which the keyboard port's
// make and break codes are learned; any other key ends the run with
// "USER_ESC".
TEST(WakeUpRun, KeyboardPortSensingEndsTheRunOnKeysThatAreNoCommands) {
  ExpectRuns({
      {"-K1 and Space", {"-K1"}, "30 key Space\n", "USER_ESC", kEnded},
      {"-K and a letter that is no command", {"-K"}, "30 key q\n", "USER_ESC", kEnded},
      {"-K1 and a command key: the grace learns its codes",
       {"-K1"},
       "30 key ,\n",
       "USER_ESC",
       kStillRunning},
      {"-K1: Space while the help screen is shown closes it",
       {"-K1"},
       "20 key F1\n40 key Space\n",
       "USER_ESC",
       kStillRunning},
      {"-K0 and S: the speed changes once, then the run ends",
       {"-K0"},
       "30 key S\n",
       "USER_ESC",
       "55"},
      {"-K0 and a key once the run has changed nothing", {"-K0"}, "30 key q\n", "USER_ESC", kEnded},
  });
}

// A held command key repeats; each repeat restarts the grace, and so does
// the release that comes within it: under -K1 the run goes just as without
// sensing, and under -K0 the first repeat ends it.
TEST(WakeUpRun, AHeldCommandKeyKeepsAK1RunGoing) {
  const std::string script = "20 down S\n120 up S\n170 key S\n";
  auto speedWith = [&](const std::vector<std::string>& options) {
    SaverInTempDir saver;
    std::vector<std::string> arguments = options;
    arguments.push_back("--frames=200");
    arguments.push_back(ScriptOption(saver, script));
    EXPECT_EQ(saver.Run(arguments).exitCode, 0);
    return std::stoi(SettingOf(saver.ReadIni(), "bird_speed"));
  };
  const int withoutSensing = speedWith({});
  EXPECT_GE(withoutSensing, 70) << "the held S repeats, and the late S counts too";
  EXPECT_EQ(speedWith({"-K1"}), withoutSensing);
  EXPECT_EQ(speedWith({"-K0"}), 55);
}

// Ctrl-C and Ctrl-Break are swallowed while the break handling is installed.
TEST(WakeUpRun, CtrlCAndCtrlBreakDoNothingDuringTheAnimation) {
  ExpectRuns({
      {"Ctrl+Break", {}, "30 key Ctrl+Break\n", "USER_ESC", kStillRunning},
      {"the key Ctrl+C", {}, "30 key Ctrl+C\n", "USER_ESC", kStillRunning},
      {"under -K the ports still see Ctrl's codes",
       {"-K"},
       "30 key Ctrl+Break\n",
       "USER_ESC",
       kEnded},
  });
}

// A scripted chord arrives as a person's does, its modifiers still down when
// the program reads the key, so it is no command.
TEST(WakeUpRun, ScriptedChordsAreNoCommands) {
  ExpectRuns({
      {"Ctrl+Esc does not end the run", {}, "30 key Ctrl+Esc\n", "USER_ESC", kStillRunning},
      {"Shift+F1 opens no help screen: the next Esc ends the run",
       {},
       "30 key Shift+F1\n50 key Esc\n",
       "USER_ESC",
       kEnded},
      {"Space is no command", {}, "30 key Space\n", "USER_ESC", kStillRunning},
      {"Ctrl+S and Alt+S change no speed",
       {},
       "30 key Ctrl+S\n+0ms key Alt+S\n",
       "USER_ESC",
       kStillRunning},
  });
}

}  // namespace
