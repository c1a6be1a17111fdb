/*
 * Feeds commands to a running scene without waiting for frames and checks the settings, the scene
 * objects and the limit messages that result. A key code is mapped to a command, ReadCommand
 * delivers a queued command or one from the keyboard, and Run performs a command and then finishes
 * the help and exit handling. Some values live both in the settings and in a scene object, so the
 * helpers that place the flock, the eye or the magnification write both. Tests that need other
 * starting values or a fresh scene call StartScene again after SetUp has done so.
 */
#include "saver/core/commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "platform/dos/dos.h"
#include "saver/overlay/limit_message.h"
#include "tests/saver/core/scene_run_fixture.h"

namespace saver {
namespace {

TEST(CommandKeys, CharactersMatchInEitherCaseAndSpecialKeysOnlyExactly) {
  struct Case {
    const char* what;
    uint32_t combined;
    Command command;
  };
  // The modifier sits in the bits above the key code: Ctrl+Esc is 0x8011B, the 0x011B of Esc plus
  // 0x80000, and so no longer matches. Function keys have a zero character byte and can only be
  // told apart by the byte above it, 0x3B for F1.
  const Case cases[] = {
      {"S", 'S', Command::kFlyFaster},
      {"s", 's', Command::kFlyFaster},
      {"x", 'x', Command::kBirdAndViewDown},
      {"+ (also the keypad's)", '+', Command::kMoreBirds},
      {"-", '-', Command::kLessBirds},
      {"comma", ',', Command::kComma},
      {"full stop", '.', Command::kFullStop},
      {"r", 'r', Command::kResetAll},
      {"Q is no command", 'Q', Command::kNone},
      {"1 is no command", '1', Command::kNone},
      {"Esc", 0x011B, Command::kExit},
      {"F1", 0x3B00, Command::kShowHelp},
      {"F2", 0x3C00, Command::kChangePassword},
      {"F6", 0x4000, Command::kMoreGround},
      {"F10", 0x4400, Command::kMoreBrightness},
      {"Shift+F1", 0x45400, Command::kNone},
      {"Ctrl+Esc", 0x8011B, Command::kNone},
      {"Alt+F10", 0x107100, Command::kNone},
      {"Space", 0x3920, Command::kNone},
      {"Enter", 0x1C0D, Command::kNone},
      {"Ctrl+S (a control character)", 0x1F13, Command::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CommandForKey(c.combined), c.command);
  }
}

constexpr uint8_t kScanS = 0x1F;
constexpr uint8_t kScanZ = 0x2C;

void Press(uint8_t scan) {
  pc::TheMachine().KeyDown(scan, false);
  pc::TheMachine().KeyUp(scan, false);
}

class CommandsTest : public core_test::SceneRunFixture {
 protected:
  void SetUp() override { StartScene(); }

  // The frame step's share: perform, then the help and exit handling.
  static void Run(Command command) {
    PerformCommand(command);
    FinishCommand();
  }

  // The refusal's limit message is on the screen.
  static void ExpectRefused(const char* message) {
    // A refusal starts the message at its full frame count, and Run performs no frame that would
    // count it down, so the full value marks a message just set.
    EXPECT_EQ(overlay::LimitMessage.limitFramesLeft, overlay::kLimitMessageFrames);
    EXPECT_STREQ(overlay::LimitMessage.text, message);
  }

  static void ExpectNoMessage() { EXPECT_EQ(overlay::LimitMessage.limitFramesLeft, 0); }
};

TEST_F(CommandsTest, ThePendingCommandComesFirstAndLeavesTheKeyWaiting) {
  QueueCommand(Command::kExit);
  Press(kScanS);
  EXPECT_EQ(ReadCommand(), Command::kExit);
  EXPECT_EQ(Objects.keyboard->Poll(), 1);
  EXPECT_EQ(ReadCommand(), Command::kFlyFaster);
  // The key code is cleared once it has been turned into a command, so the next read does not
  // deliver the same key again.
  EXPECT_EQ(Objects.keyboard->combined, 0u);
  EXPECT_EQ(ReadCommand(), Command::kNone);
}

TEST_F(CommandsTest, OneKeyIsReadAndTheKeysQueuedBehindItAreDiscarded) {
  Press(kScanZ);
  Press(kScanZ);
  Press(kScanS);
  EXPECT_EQ(ReadCommand(), Command::kZoomIn);
  // The second Z and the S went with the first read, so a burst of presses yields one command, not
  // a backlog.
  EXPECT_EQ(ReadCommand(), Command::kNone);
}

// Each limited command once a step inside its limit and once at it.
struct LimitCase {
  const char* what;
  Command command;
  std::function<void(int32_t)> put;  // puts the setting (and what it mirrors) at a value
  std::function<int32_t()> value;
  // inside is the value before a step that is still allowed, and afterStep the value it leads to.
  // The limit is compared before the step, not after, so the result may lie beyond it: a bird
  // speed of 198 is under 200 and becomes 203, and a height of 125 becomes 115 with a minimum of
  // 120.
  int32_t inside, afterStep;
  int32_t atLimit;
  const char* message;  // the limit message at the limit
};

// Moves the flock along with the setting, because the height commands keep the two equal and a
// test has to start from such a state.
void PutBirdElev(int32_t y) {
  LiveSettings().bird_elev = y;
  Objects.flock->position.y = y;
}

void PutEyeY(int32_t y) {
  lib3d::Viewer& v = *Objects.viewer;
  v.SetPosition(v.GetX(), y, v.GetZ());
  LiveSettings().viewer_y = y;
}

void PutMagnification(int32_t m) {
  Objects.viewer->SetMagnification(static_cast<int16_t>(m));
  LiveSettings().zoom = static_cast<int16_t>(m);
}

TEST_F(CommandsTest, EachLimitedCommandStepsUntilItsLimitAndIsRefusedThere) {
  Settings& s = settings();
  const LimitCase cases[] = {
      {"S", Command::kFlyFaster, [&](int32_t v) { s.bird_speed = v; }, [&] { return s.bird_speed; },
       198, 203, 200, "Maximum bird speed"},
      {"B", Command::kFlySlower, [&](int32_t v) { s.bird_speed = v; }, [&] { return s.bird_speed; },
       35, 30, 30, "Minimum bird speed"},
      {"H", Command::kBirdHigher, PutBirdElev, [&] { return s.bird_elev; }, 11995, 12005, 12000,
       "Maximum bird height"},
      {"L", Command::kBirdLower, PutBirdElev, [&] { return s.bird_elev; }, 125, 115, 120,
       "Minimum bird height"},
      {"V", Command::kBirdAndViewUp, PutBirdElev, [&] { return s.bird_elev; }, 11995, 12005, 12000,
       "Maximum bird height"},
      {"X", Command::kBirdAndViewDown, PutBirdElev, [&] { return s.bird_elev; }, 125, 115, 120,
       "Minimum bird height"},
      {"U", Command::kMoveUp, PutEyeY, [&] { return s.viewer_y; }, 11995, 12005, 12000,
       "Maximum viewer height"},
      {"D", Command::kMoveDown, PutEyeY, [&] { return s.viewer_y; }, 125, 115, 120,
       "Minimum viewer height"},
      {"Z", Command::kZoomIn, PutMagnification, [&] { return s.zoom; }, 199, 200, 200,
       "Maximum viewing magnification"},
      {"W", Command::kZoomWide, PutMagnification, [&] { return s.zoom; }, 21, 20, 20,
       "Minimum viewing magnification"},
      {"F10", Command::kMoreBrightness, [&](int32_t v) { s.brightness = static_cast<int16_t>(v); },
       [&] { return s.brightness; }, 19, 20, 20, "Maximum bird brightness"},
      {"F9", Command::kLessBrightness, [&](int32_t v) { s.brightness = static_cast<int16_t>(v); },
       [&] { return s.brightness; }, 2, 1, 1, "Minimum bird brightness"},
      {"F8", Command::kMoreContrast, [&](int32_t v) { s.contrast = static_cast<int16_t>(v); },
       [&] { return s.contrast; }, 19, 20, 20, "Maximum bird contrast"},
      {"F7", Command::kLessContrast, [&](int32_t v) { s.contrast = static_cast<int16_t>(v); },
       [&] { return s.contrast; }, 2, 1, 1, "Minimum bird contrast"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the refusal of the case before, which would otherwise fail the check for no message
    // after the allowed step.
    overlay::LimitMessage = {};
    c.put(c.inside);
    Run(c.command);
    EXPECT_EQ(c.value(), c.afterStep);
    ExpectNoMessage();
    c.put(c.atLimit);
    Run(c.command);
    EXPECT_EQ(c.value(), c.atLimit);
    ExpectRefused(c.message);
  }
}

// The eye level with the look-at point (30 south of the flock), 245 north
// of it.
void PlaceEyeNorthOfTarget(double distance, double height) {
  lib3d::Viewer& v = *Objects.viewer;
  // North is towards smaller z, so the distance is subtracted from the target's z: for 245 the eye
  // stands at flock z + 30 - 245 = flock z - 215.
  v.SetPosition(0, LiveSettings().bird_elev + height, Objects.flock->position.z + 30 - distance);
  // Aiming measures the distance that kMoveCloser later checks, so it has to follow the new
  // position.
  v.AimAtTarget();
  v.UpdateMatrix();
}

TEST_F(CommandsTest, MoveCloserStopsAtTheHorizontalDistanceTheLastAimMeasured) {
  PlaceEyeNorthOfTarget(245, 0);
  const int32_t z = viewer().GetZ();
  Run(Command::kMoveCloser);
  EXPECT_EQ(settings().viewer_z, z + 10);
  EXPECT_DOUBLE_EQ(viewer().GetDistance(), 235.0);
  Run(Command::kMoveCloser);
  EXPECT_EQ(viewer().GetZ(), z + 10);
  ExpectRefused("Minimum viewer distance.");
}

TEST_F(CommandsTest, MoveFartherMeasuresTheStraightLineDistance) {
  PlaceEyeNorthOfTarget(2390, 0);
  Run(Command::kMoveFarther);
  EXPECT_DOUBLE_EQ(viewer().GetDistance(), 2400.0);
  ExpectNoMessage();
  // 2390 on the ground but 2490 in a straight line.
  PlaceEyeNorthOfTarget(2390, 700);
  // The square root of 2390 squared plus 700 squared is about 2490, so the step is refused here,
  // though the same ground distance allowed it above at equal height.
  const int32_t z = viewer().GetZ();
  Run(Command::kMoveFarther);
  EXPECT_EQ(viewer().GetZ(), z);
  ExpectRefused("Maximum viewer distance");
}

TEST_F(CommandsTest, BirdHeightCommandsKeepTheLookAtPointOnTheFlock) {
  const int32_t eyeY = viewer().GetY();
  const int32_t flockY = flock().position.y;
  Run(Command::kBirdAndViewUp);
  EXPECT_EQ(flock().position.y, flockY + 10);
  EXPECT_EQ(settings().bird_elev, flockY + 10);
  EXPECT_EQ(settings().viewer_y, eyeY + 10);
  // The eye aims at the raised target, as a fresh viewer would.
  lib3d::Viewer fresh;
  // An independent viewer with the same eye and target gives the expected pitch; both points must
  // be set before it aims.
  fresh.SetPosition(viewer().GetX(), viewer().GetY(), viewer().GetZ());
  fresh.SetTarget(viewer().GetTargetX(), flockY + 10, viewer().GetTargetZ());
  fresh.AimAtTarget();
  EXPECT_EQ(viewer().GetPitch(), fresh.GetPitch());
  Run(Command::kBirdLower);
  EXPECT_EQ(settings().bird_elev, flockY);
  EXPECT_EQ(viewer().GetY(), eyeY + 10);
}

TEST_F(CommandsTest, OrbitsKeepTheDistanceTurnTheHeadingAndStopTheAutomaticOrbits) {
  struct Case {
    Command command;
    // In tenths of a degree: a turn by -10 is written as 3590, which keeps the sum positive ahead
    // of the modulo by 3600.
    int16_t turn;
  };
  for (const Case c : {Case{Command::kOrbitLeft, 10}, Case{Command::kOrbitRight, 3590}}) {
    // Both orbits start from a fresh scene, since the first one moves the eye and sets auto_orbit
    // to 0, which would hide whether the second clears it.
    StartScene();
    const double distance = viewer().GroundDistance();
    const lib3d::Angle heading = viewer().GetHeading();
    Run(c.command);
    EXPECT_EQ(settings().auto_orbit, 0);
    EXPECT_EQ(viewer().GetHeading(), (heading + c.turn) % 3600);
    EXPECT_EQ(settings().viewer_x, viewer().GetX());
    EXPECT_EQ(settings().viewer_z, viewer().GetZ());
    const double dx = viewer().GetTargetX() - viewer().GetEye().x;
    const double dz = viewer().GetTargetZ() - viewer().GetEye().z;
    EXPECT_NEAR(std::hypot(dx, dz), distance, 1.0);
  }
}

int32_t LightCount() {
  return Objects.ground->ActiveLightCount();
}

// Detail by hand: a success turns the automatic detail off, a refusal
// leaves it alone.
TEST_F(CommandsTest, DetailCommandsTurnAutoDetailOffOnlyWhenTheySucceed) {
  struct Case {
    const char* what;
    std::function<void(Settings&)> adjust;
    Command command;
    // Reads what the command changes: a count where something is added or refused, but the
    // countdown of the item or of the ground where a removal starts, since a removal begins with a
    // countdown of 3.
    std::function<int32_t()> count;
    int32_t countAfter;
    const char* refusal;  // its limit message; null: succeeds
  };
  const Case cases[] = {
      {"+ with room", {}, Command::kMoreBirds, [] { return LiveSettings().birds; }, 3, nullptr},
      {"+ with the flock full", [](Settings& s) { s.max_birds = s.birds = 4; }, Command::kMoreBirds,
       [] { return LiveSettings().birds; }, 4, "Maximum birds"},
      {"- with the lead bird alone", [](Settings& s) { s.birds = 1; }, Command::kLessBirds,
       [] { return LiveSettings().birds; }, 1, "Minimum birds"},
      {"- starts a removal",
       {},
       Command::kLessBirds,
       [] { return Objects.flock->bird(1).removalCountdown; },
       3,
       nullptr},
      {"F4 with room", {}, Command::kMoreTrees, [] { return LiveSettings().trees; }, 6, nullptr},
      {"F4 with every tree in", [](Settings& s) { s.max_trees = s.trees = 3; }, Command::kMoreTrees,
       [] { return LiveSettings().trees; }, 3, "Maximum trees"},
      {"F3 starts a removal",
       {},
       Command::kLessTrees,
       [] { return Objects.forest->tree(4).removalCountdown; },
       3,
       nullptr},
      {"F6 with room", {}, Command::kMoreGround, LightCount, 525, nullptr},
      {"F6 at capacity", [](Settings& s) { s.max_ground = s.ground = 210; }, Command::kMoreGround,
       LightCount, 200, "Maximum ground points"},
      {"F5 at 100", [](Settings& s) { s.ground = 100; }, Command::kLessGround, LightCount, 100,
       "Minimum ground points"},
      {"F5 starts a removal",
       {},
       Command::kLessGround,
       [] { return Objects.ground->removalCountdown; },
       3,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new scene, because a success before it has turned auto_detail off and the
    // refusals expect it at 1.
    StartScene(c.adjust);
    Run(c.command);
    EXPECT_EQ(c.count(), c.countAfter);
    if (c.refusal == nullptr) {
      ExpectNoMessage();
      EXPECT_EQ(settings().auto_detail, 0);
    } else {
      ExpectRefused(c.refusal);
      EXPECT_EQ(settings().auto_detail, 1);
    }
  }
}

TEST_F(CommandsTest, RemovingAllTreesByHandIsRefusedOnlyWhenNoneIsLeft) {
  StartScene([](Settings& s) { s.max_trees = s.trees = 1; });
  Run(Command::kLessTrees);
  ExpectNoMessage();
  // No frame has passed since the first removal started, so a tree that is already on its way out
  // no longer counts as one that can be removed.
  Run(Command::kLessTrees);
  ExpectRefused("Minimum trees");
}

TEST_F(CommandsTest, EscClosesTheHelpScreenFirstAndEndsTheRunSecond) {
  Run(Command::kShowHelp);
  EXPECT_EQ(Commands.helpActive, 1);
  EXPECT_EQ(Commands.helpRequested, 0);
  Run(Command::kShowHelp);  // already open: nothing
  EXPECT_EQ(Commands.helpActive, 1);
  EXPECT_EQ(Commands.helpRequested, 0);
  Run(Command::kExit);
  EXPECT_EQ(Commands.helpActive, 0);
  EXPECT_EQ(Loop.exitRequest, 0);
  Run(Command::kExit);
  EXPECT_EQ(Loop.exitRequest, 1);
}

TEST_F(CommandsTest, ResetWithTheHelpScreenOpenClosesItAndEndsTheRunInTheNextFrame) {
  Run(Command::kShowHelp);
  Run(Command::kResetAll);
  EXPECT_EQ(Commands.helpActive, 0);
  EXPECT_EQ(Loop.exitRequest, 0);
  EXPECT_EQ(restartFlag, 1);
  // No key was pressed: closing the help screen took the place of ending the run, so the exit was
  // queued as a pending command for the next read.
  EXPECT_EQ(ReadCommand(), Command::kExit);
  Run(Command::kExit);
  EXPECT_EQ(Loop.exitRequest, 1);
}

TEST_F(CommandsTest, ResetWithoutTheHelpScreenEndsTheRunAtOnce) {
  Run(Command::kResetAll);
  EXPECT_EQ(Loop.exitRequest, 1);
  EXPECT_EQ(restartFlag, 1);
  EXPECT_EQ(Commands.pending, Command::kNone);
}

TEST_F(CommandsTest, SwitchesToggleAndTheRateWindowRestartsWhenAutoDetailTurnsOn) {
  struct Case {
    const char* what;
    Command command;
    int16_t Settings::*flag;
    int16_t autoDetailBefore;
    int16_t flagAfter, autoDetailAfter;
    bool newWindow;
  };
  const Case cases[] = {
      {"T off", Command::kGroundText, &Settings::ground_text, 0, 0, 1, true},
      {"A off", Command::kAutoDetail, &Settings::auto_detail, 1, 0, 0, false},
      {"A on", Command::kAutoDetail, &Settings::auto_detail, 0, 1, 1, true},
      {"O", Command::kAutoOrbit, &Settings::auto_orbit, 1, 0, 1, false},
      {"G", Command::kGroundViews, &Settings::ground_views, 1, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings().auto_detail = c.autoDetailBefore;
    // The other switches start at 1, so one press turns them off; auto_detail already has its
    // starting value from the table and must keep it for the case that turns it on.
    if (c.flag != &Settings::auto_detail) {
      settings().*c.flag = 1;
    }
    RunOptions.rateFrameCount = 7;
    // Moves the clock away from the time at which the rate window began, so that the check against
    // the present time can only pass if the command set it anew.
    dos::delay(100);
    Run(c.command);
    EXPECT_EQ(settings().*c.flag, c.flagAfter);
    EXPECT_EQ(settings().auto_detail, c.autoDetailAfter);
    EXPECT_EQ(RunOptions.rateFrameCount, c.newWindow ? 0 : 7);
    if (c.newWindow) {
      EXPECT_EQ(Rate.start_ms, dos::clock_ms());
    }
  }
  // T turns the automatic detail on when it turns the ground text on, too.
  settings().auto_detail = 0;
  // ground_text is still 0 from the first case of the loop, so this press turns it on.
  Run(Command::kGroundText);
  EXPECT_EQ(settings().ground_text, 1);
  EXPECT_EQ(settings().auto_detail, 1);
}

TEST_F(CommandsTest, EveryCommandRestartsTheKeyGraceWhenGraceIsOn) {
  for (const Command command : {Command::kComma, Command::kFullStop, Command::kShowHelp,
                                Command::kExit, Command::kFlyFaster}) {
    // Cleared each time, so that a full countdown can only come from the command just run.
    Commands.graceCountdown = 0;
    Run(command);
    EXPECT_EQ(Commands.graceCountdown, kCommandKeyGraceFrames);
  }
  RunOptions.commandKeyGrace = 0;
  Commands.graceCountdown = 0;
  Run(Command::kComma);
  EXPECT_EQ(Commands.graceCountdown, 0);
}

}  // namespace
}  // namespace saver
