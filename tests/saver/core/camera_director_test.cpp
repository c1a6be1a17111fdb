/*
 * Steps the camera director through its idle, orbit and ground-view states in a live scene and
 * checks the eye, the heading and the counters along the way. The tests write the shared Director
 * record and the settings directly to reach a transition, then let DirectorStep or a whole
 * FrameStep carry it out. DirectorStep alone is enough for choices and turns, while FrameStep is
 * used where the ground and the birds must move as well. Director outlives a single test, so the
 * fixture clears it again at the end.
 */
#include "saver/core/camera_director.h"

#include <gtest/gtest.h>

#include <vector>

#include "saver/core/frame_step.h"
#include "scene_run_fixture.h"

namespace core_test {
namespace {

using saver::CameraState;
using saver::Director;

class CameraDirectorTest : public SceneRunFixture {
 protected:
  void SetUp() override {
    StartScene([](saver::Settings& s) { s.auto_detail = 0; });
  }
  void TearDown() override {
    Director = {};
    SceneRunFixture::TearDown();
  }

  // The idle period ends at the next director step.
  static void EndIdleNext(int16_t groundViews, int16_t autoOrbit) {
    settings().ground_views = groundViews;
    settings().auto_orbit = autoOrbit;
    Director.state = CameraState::Idle;
    // The period ends on the step that brings the counter up to idleLength: with a length of 400,
    // a counter of 399 makes the very next step the last.
    Director.idleCounter = static_cast<int16_t>(Director.idleLength - 1);
  }

  static lib3d::Viewer& viewer() { return *saver::Objects.viewer; }
};

// T = 120: the turn ramps up by a quarter tenth per frame to 15 at the
// middle and back down to 0; 121 frames, 85.5 degrees in all.
TEST_F(CameraDirectorTest, OrbitOf120StepsRampsUpAndDown) {
  Director.state = CameraState::Orbiting;
  Director.orbitStep = 0;
  Director.orbitTotal = 120;
  Director.orbitHalf = 60;
  Director.orbitRate = 15.0 / 60;
  std::vector<int> turns;
  int total = 0;
  for (int frame = 0; frame <= 120; ++frame) {
    ASSERT_EQ(Director.state, CameraState::Orbiting) << frame;
    const int before = viewer().GetHeading();
    saver::DirectorStep(0);
    // Adding a full circle before the modulo keeps the turn positive when the heading wraps: from
    // 3595 to 5 it gives 10, not -3590.
    const int turn = (viewer().GetHeading() - before + 3600) % 3600;
    turns.push_back(turn);
    total += turn;
  }
  EXPECT_EQ(Director.state, CameraState::Idle);
  EXPECT_EQ(Director.idleCounter, 0);
  // Each turn is cut down to whole tenths: step 3 gives 0.75 and turns 0, step 4 gives 1, and step
  // 61, one past the middle, gives 14.75 and turns 14.
  const struct {
    int k, turn;
  } expected[] = {{0, 0},   {1, 0},   {3, 0},   {4, 1},   {8, 2},   {59, 14}, {60, 15},
                  {61, 14}, {63, 14}, {64, 14}, {65, 13}, {116, 1}, {117, 0}, {120, 0}};
  for (const auto& e : expected) {
    EXPECT_EQ(turns[e.k], e.turn) << "k = " << e.k;
  }
  // Steps 0 to 59 add four each of 0 to 14, which is 420, the way down adds the same, and the
  // middle adds 15: 420 + 420 + 15 = 855.
  EXPECT_EQ(total, 855);
}

TEST_F(CameraDirectorTest, OrbitPausesWhileAutoOrbitIsOff) {
  EndIdleNext(0, 1);
  saver::DirectorStep(0);
  ASSERT_EQ(Director.state, CameraState::Orbiting);
  EXPECT_GE(Director.orbitTotal, 120);
  EXPECT_LE(Director.orbitTotal, 259);
  // Even if the 50 frames below were counted, the orbit would reach only step 80 of at least 120,
  // so it cannot simply have run out.
  Director.orbitStep = 30;
  settings().auto_orbit = 0;
  const int heading = viewer().GetHeading();
  for (int frame = 0; frame < 50; ++frame) {
    saver::DirectorStep(0);
  }
  EXPECT_EQ(Director.orbitStep, 30);
  EXPECT_EQ(viewer().GetHeading(), heading);
  EXPECT_EQ(Director.state, CameraState::Orbiting);
}

struct ChoiceCase {
  int16_t groundViews, autoOrbit;
};

// The action chosen at the end of each idle period, never carried out.
std::vector<CameraState> Choices(int n, ChoiceCase c) {
  std::vector<CameraState> chosen;
  for (int i = 0; i < n; ++i) {
    // Going back to Idle drops the action just chosen, while the director's other fields, among
    // them its idle length, carry over into the next choice.
    Director.state = CameraState::Idle;
    saver::LiveSettings().ground_views = c.groundViews;
    saver::LiveSettings().auto_orbit = c.autoOrbit;
    Director.idleCounter = static_cast<int16_t>(Director.idleLength - 1);
    saver::DirectorStep(0);
    chosen.push_back(Director.state);
  }
  return chosen;
}

TEST_F(CameraDirectorTest, NeverChoosesEitherActionThreeTimesRunning) {
  const std::vector<CameraState> chosen = Choices(200, {1, 1});
  int orbits = 0;
  for (size_t i = 0; i < chosen.size(); ++i) {
    orbits += chosen[i] == CameraState::Orbiting;
    if (i >= 2) {
      EXPECT_FALSE(chosen[i] == chosen[i - 1] && chosen[i] == chosen[i - 2]) << i;
    }
  }
  // Any three choices in a row hold at least one of each action, so 200 choices that never stay
  // idle contain 66 to 134 orbits, inside these bounds.
  EXPECT_GT(orbits, 50);
  EXPECT_LT(orbits, 150);
}

TEST_F(CameraDirectorTest, ChoosesTheOneEnabledActionEveryTime) {
  const struct {
    ChoiceCase settings;
    CameraState state;
  } cases[] = {{{1, 0}, CameraState::GroundView},
               {{0, 1}, CameraState::Orbiting},
               {{0, 0}, CameraState::Idle}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Five choices are more than the run of two allowed with both actions on, which shows that the
    // limit on repeats gives way when there is no alternative.
    for (CameraState s : Choices(5, c.settings)) {
      EXPECT_EQ(s, c.state);
    }
  }
}

TEST_F(CameraDirectorTest, IdlesFor400To499Frames) {
  settings().auto_orbit = 1;
  for (int period = 0; period < 5; ++period) {
    EXPECT_GE(Director.idleLength, 400);
    EXPECT_LE(Director.idleLength, 499);
    const int16_t length = Director.idleLength;
    Director.state = CameraState::Idle;
    Director.idleCounter = 0;
    for (int frame = 1; frame < length; ++frame) {
      saver::DirectorStep(0);
    }
    EXPECT_EQ(Director.state, CameraState::Idle);
    saver::DirectorStep(0);
    EXPECT_NE(Director.state, CameraState::Idle);
  }
}

// The eye drops to 20 inches near the track, magnified unless the help
// screen keeps its own view, and travels with the ground.
TEST_F(CameraDirectorTest, GroundViewPutsTheEyeOnTheGroundAndMovesItWithTheWorld) {
  for (int16_t help : {0, 1}) {
    SCOPED_TRACE(help);
    EndIdleNext(1, 0);
    viewer().SetMagnification(92);
    saver::DirectorStep(help);
    ASSERT_TRUE(Director.InGroundView());
    EXPECT_EQ(viewer().GetY(), 200);
    EXPECT_GE(viewer().GetX(), -1500);
    EXPECT_LE(viewer().GetX(), 5499);
    EXPECT_GE(viewer().GetZ(), -2500);
    EXPECT_LE(viewer().GetZ(), 2499);
    EXPECT_EQ(viewer().GetMagnification(), help ? 92.0f : 120.0f);
    const int32_t z = viewer().GetZ();
    saver::MoveEyeWithGround();
    EXPECT_EQ(viewer().GetZ(), z + settings().bird_speed);
  }
  Director.state = CameraState::Idle;
  const int32_t z = viewer().GetZ();
  saver::MoveEyeWithGround();
  EXPECT_EQ(viewer().GetZ(), z);
}

// A flock that never comes into view: the view lasts until the eye has been
// carried past z = 16000, then the eye goes back where it was.
TEST_F(CameraDirectorTest, GroundViewWithoutTheFlockEndsPastTheFarEdge) {
  for (int16_t i = 0; i < settings().birds; ++i) {
    saver::Objects.flock->bird(i).Translate(100000, 0, 0);
  }
  const lib3d::Triple before = viewer().GetEye();
  EndIdleNext(1, 0);
  saver::FrameStep();
  ASSERT_TRUE(Director.InGroundView());
  const int32_t startZ = viewer().GetZ();
  int frames = 0;
  while (Director.InGroundView() && frames < 1000) {
    saver::FrameStep();
    ++frames;
  }
  // The eye moves 50 a frame; the view ends on the first frame past 16000.
  EXPECT_EQ(frames, (16000 - startZ) / 50 + 1);
  // The eye starts at -2500 at the lowest: 370 moves of 50 bring it to 16000 exactly, which is not
  // yet past, and the 371st ends the view.
  EXPECT_LE(frames, 371);
  EXPECT_EQ(Director.flockSeen, 0);
  EXPECT_EQ(viewer().GetEye().x, before.x);
  EXPECT_EQ(viewer().GetEye().y, before.y);
  EXPECT_EQ(viewer().GetEye().z, before.z);
  EXPECT_EQ(viewer().GetMagnification(), settings().zoom);
}

TEST_F(CameraDirectorTest, GroundViewEndsWhenTheFlockHasFlownPast) {
  EndIdleNext(1, 0);
  int frames = 0;
  do {
    saver::FrameStep();
    ++frames;
  } while (Director.InGroundView() && frames < 1000);
  EXPECT_EQ(Director.flockSeen, 1);
  EXPECT_LE(Director.groundViewFrames, 200);
  // 371 is the longest view without a flock, so fewer frames mean that the flock, not the far
  // edge, ended it.
  EXPECT_LT(frames, 371);
}

// Ending the run during a ground view saves the eye from before it.
TEST_F(CameraDirectorTest, RunEndedDuringAGroundViewKeepsTheEyeFromBefore) {
  EndIdleNext(1, 0);
  for (int frame = 0; frame < 20; ++frame) {
    saver::FrameStep();
  }
  ASSERT_TRUE(Director.InGroundView());
  // The eye has to be put back first, since CopyViewerEye would otherwise store the ground
  // position in the settings.
  saver::RestoreEyeAfterGroundView();
  saver::CopyViewerEye(settings());
  const saver::Settings defaults;
  EXPECT_EQ(settings().viewer_x, defaults.viewer_x);
  EXPECT_EQ(settings().viewer_y, defaults.viewer_y);
  EXPECT_EQ(settings().viewer_z, defaults.viewer_z);
}

}  // namespace
}  // namespace core_test
