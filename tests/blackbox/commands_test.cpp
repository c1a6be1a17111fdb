// Keyboard commands through the built program: keys from an input script,
// checked in the settings file the run writes back. The runs are short, so
// no rate window ends (the automatic detail changes nothing) and the camera
// director stays idle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/blackbox/saver_in_temp_dir.h"
#include "tests/blackbox/settings_lines.h"

namespace {

using blackbox::DefaultsWith;
using blackbox::SaverInTempDir;
using blackbox::SaverRun;
using blackbox::ScriptOption;
using blackbox::SettingOf;
using blackbox::SettingValues;

struct CommandRun {
  const char* what;
  SettingValues settings;  // changed in the default file before the run
  std::string script;
  std::vector<std::string> options;
  SettingValues expected;  // read back after the run
};

void ExpectRun(const CommandRun& c) {
  SCOPED_TRACE(c.what);
  SaverInTempDir saver;
  saver.WriteIni(DefaultsWith(c.settings));
  std::vector<std::string> arguments = c.options;
  arguments.push_back(ScriptOption(saver, c.script));
  const SaverRun run = saver.Run(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string ini = saver.ReadIni();
  EXPECT_EQ(SettingOf(ini, "status"), "USER_ESC");
  for (const auto& [key, value] : c.expected) {
    EXPECT_EQ(SettingOf(ini, key), value) << key;
  }
}

TEST(CommandsRun, SpeedStepsByFiveUpToOneStepPastTheMaximum) {
  const CommandRun runs[] = {
      {"five S from the default",
       {},
       "5 key S\n7 key S\n9 key s\n11 key S\n13 key S\n",
       {"--frames=20"},
       {{"bird_speed", "75"}}},
      {"198, then S twice: the second is refused",
       {{"bird_speed", "198"}},
       "5 key S\n7 key S\n",
       {"--frames=20"},
       {{"bird_speed", "203"}}},
      {"B stops at the minimum",
       {{"bird_speed", "35"}},
       "5 key B\n7 key B\n9 key B\n",
       {"--frames=20"},
       {{"bird_speed", "30"}}},
  };
  for (const CommandRun& run : runs) {
    ExpectRun(run);
  }
}

// The eye level with the look-at point (30 south of the flock at 1560) and
// 245 north of it: C moves it 10 closer, and at 235 the next C is refused.
TEST(CommandsRun, MoveCloserStopsAtTheMinimumDistance) {
  ExpectRun({"C, C from 245",
             {{"viewer_x", "0"},
              {"viewer_y", "1560"},
              {"viewer_z", "275"},
              {"auto_orbit", "n"},
              {"ground_views", "n"}},
             "5 key C\n7 key C\n",
             {"--frames=20"},
             {{"viewer_x", "0"}, {"viewer_y", "1560"}, {"viewer_z", "265"}}});
}

// Slow frames (over 300 ms each) let the typematic repeat queue about three
// keys a frame; every frame takes one and discards the rest, so the zoom
// grows by at most one a frame while Z is held and stops when it is let go.
TEST(CommandsRun, HoldingZZoomsInAtMostOneStepAFrame) {
  SaverInTempDir saver;
  const SaverRun run =
      saver.Run({"--frame-cost=300", "--frames=60", ScriptOption(saver, "10 down Z\n30 up Z\n")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const int zoom = std::stoi(SettingOf(saver.ReadIni(), "zoom"));
  EXPECT_LE(zoom, 92 + 21);
  EXPECT_GE(zoom, 92 + 10);
}

// A key that did something would show: Shift+F1 opening the help screen
// would keep the run going past the Esc of --frames (to the S at frame 30),
// Ctrl+Esc ending the run would lose the S at frame 11. Ctrl is held over
// frames as a hand holds it: the BIOS gives Esc's own key word for Ctrl+Esc,
// and only the Ctrl flag of the frame's keyboard poll tells them apart.
TEST(CommandsRun, ModifiedSpecialKeysAndSpaceAreNoCommands) {
  ExpectRun({"Shift+F1, Ctrl+Esc, Space",
             {},
             "5 key Shift+F1\n6 down Ctrl\n7 key Esc\n8 up Ctrl\n9 key Space\n11 key S\n30 key S\n"
             "40 key Esc\n",
             {"--frames=20"},
             {{"bird_speed", "55"}}});
}

TEST(CommandsRun, EscFirstClosesTheHelpScreen) {
  ExpectRun({"F1, Esc, S, then the Esc of --frames",
             {},
             "5 key F1\n7 key Esc\n9 key S\n40 key Esc\n",
             {"--frames=20"},
             {{"bird_speed", "55"}}});
}

TEST(CommandsRun, BirdsByHandTurnAutoDetailOffUnlessRefused) {
  const CommandRun runs[] = {
      {"+ with the flock full",
       {{"max_birds", "3"}, {"birds", "3"}},
       "5 key +\n",
       {"--frames=20"},
       {{"birds", "3"}, {"auto_detail", "y"}}},
      {"+ with room", {}, "5 key +\n", {"--frames=20"}, {{"birds", "3"}, {"auto_detail", "n"}}},
      {"the keypad's +",
       {},
       "5 key KP+\n",
       {"--frames=20"},
       {{"birds", "3"}, {"auto_detail", "n"}}},
      {"- (the bird leaves three frames later)",
       {},
       "5 key -\n",
       {"--frames=20"},
       {{"birds", "1"}, {"auto_detail", "n"}}},
      {"- with the lead bird alone",
       {{"birds", "1"}},
       "5 key KP-\n",
       {"--frames=20"},
       {{"birds", "1"}, {"auto_detail", "y"}}},
  };
  for (const CommandRun& run : runs) {
    ExpectRun(run);
  }
}

TEST(CommandsRun, SwitchesToggleTheirSettings) {
  ExpectRun(
      {"O, G, T, then A twice",
       {{"auto_detail", "n"}},
       "5 key O\n7 key G\n9 key T\n11 key A\n13 key A\n",
       {"--frames=20"},
       {{"auto_orbit", "n"}, {"ground_views", "n"}, {"ground_text", "n"}, {"auto_detail", "y"}}});
}

// R ends the cycle; the next starts from the defaults (speed 50, not the 55
// of the first cycle) with -F30 applied again, and takes keys as before.
TEST(CommandsRun, ResetAllOptionsStartsTheNextCycleFromTheDefaults) {
  ExpectRun({"S, R, then B in the second cycle",
             {{"zoom", "150"}},
             "5 key S\n10 key R\n25 key B\n",
             {"-F30", "--frames=40"},
             {{"bird_speed", "45"}, {"zoom", "92"}, {"frame_rate", "30"}}});
}

}  // namespace
