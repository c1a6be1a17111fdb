// The host's exit requests through the built program: SIGTERM and SIGHUP,
// the way a desktop ends a screen saver, and --frames. Each ends the run
// through the orderly exit: exit code 0, "USER_ESC" and the changed
// settings written back.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/blackbox/saver_in_temp_dir.h"
#include "tests/blackbox/settings_lines.h"

namespace {

using blackbox::SaverInTempDir;
using blackbox::SaverRun;
using blackbox::ScriptOption;
using blackbox::SettingOf;

// The settings file appears once the program has loaded its settings; its
// signal handlers are in place before that.
bool WaitForTheSettingsFile(const SaverInTempDir& saver) {
  for (int tries = 0; tries < 1000; ++tries) {
    if (std::filesystem::exists(saver.Ini())) {
      return true;
    }
    usleep(10000);
  }
  return false;
}

struct SignalRun {
  const char* what;
  std::vector<int> signals;  // sent in this order, 100 ms apart
};

TEST(ExitRequestRun, SigtermAndSighupEndTheRunThroughTheOrderlyExit) {
  const SignalRun runs[] = {
      {"SIGTERM", {SIGTERM}},
      {"SIGHUP", {SIGHUP}},
      {"SIGINT is Ctrl-C, swallowed during the animation", {SIGINT, SIGINT, SIGTERM}},
  };
  for (const SignalRun& c : runs) {
    SCOPED_TRACE(c.what);
    SaverInTempDir saver;
    const pid_t pid = saver.Start({"-F40", "-M", "-K"});  // no --frames: the run never ends alone
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForTheSettingsFile(saver));
    for (const int signal_number : c.signals) {
      usleep(100000);
      kill(pid, signal_number);
    }
    const SaverRun run = saver.Finish(pid);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string ini = saver.ReadIni();
    EXPECT_EQ(SettingOf(ini, "status"), "USER_ESC");
    EXPECT_EQ(SettingOf(ini, "frame_rate"), "40");
  }
}

struct FramesRun {
  const char* what;
  std::string script;
  const char* birdSpeed;
};

// --frames ends the run after the N-th shown frame whatever the program is
// doing: the keys of that frame are not taken, and an open help screen does
// not hold it up.
TEST(ExitRequestRun, FramesAlwaysEndsTheRun) {
  const FramesRun runs[] = {
      {"a key that arrives with the last frame", "5 key S\n40 key S\n", "55"},
      {"the help screen open", "5 key F1\n10 key S\n", "55"},
  };
  for (const FramesRun& c : runs) {
    SCOPED_TRACE(c.what);
    SaverInTempDir saver;
    const SaverRun run = saver.Run({"--frames=40", ScriptOption(saver, c.script)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string ini = saver.ReadIni();
    EXPECT_EQ(SettingOf(ini, "status"), "USER_ESC");
    EXPECT_EQ(SettingOf(ini, "bird_speed"), c.birdSpeed);
  }
}

}  // namespace
