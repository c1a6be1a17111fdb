/*
 * Checks how the frame timing turns a measured frame rate into more or less scenery. PlanDetail is
 * tested alone, as a function of rate and target. The other tests start a scene, adjust settings
 * or the frame delay where needed, and feed whole windows of frames through dos::delay and
 * FrameTick. The last tick of a window works out the rate and makes the adjustment, so the shared
 * Rate, Objects and RunOptions are read only after full windows.
 */
#include "saver/core/frame_timing.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/dos/dos.h"
#include "tests/saver/core/scene_run_fixture.h"

namespace saver {
namespace {

// The expected steps fit a rate cut to its whole part: 22.99 counts as 22, two from 20, and is
// kept, while 17.99 counts as 17, three away, and gives one step. Distances of 3 and 4 give one
// step, 5 and 6 two, 7 and beyond three.
TEST(PlanDetail, DeadBandOfTwoAndStepsGrowingWithTheDistanceFromTheTarget) {
  struct Case {
    double rate;
    int16_t target;
    DetailDirection direction;
    int16_t steps;
  };
  const Case cases[] = {
      {20.0, 20, DetailDirection::kKeep, 0},   {22.99, 20, DetailDirection::kKeep, 0},
      {18.0, 20, DetailDirection::kKeep, 0},   {17.99, 20, DetailDirection::kRemove, 1},
      {23.0, 20, DetailDirection::kAdd, 1},    {24.9, 20, DetailDirection::kAdd, 1},
      {25.0, 20, DetailDirection::kAdd, 2},    {26.5, 20, DetailDirection::kAdd, 2},
      {27.0, 20, DetailDirection::kAdd, 3},    {90.9, 20, DetailDirection::kAdd, 3},
      {17.0, 20, DetailDirection::kRemove, 1}, {15.0, 20, DetailDirection::kRemove, 2},
      {13.9, 20, DetailDirection::kRemove, 3}, {0.5, 5, DetailDirection::kRemove, 2},
      {10.0, 60, DetailDirection::kRemove, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " fps for " << c.target);
    const DetailPlan plan = PlanDetail(c.rate, c.target);
    EXPECT_EQ(plan.direction, c.direction);
    // For kKeep the step count is not compared, so the zeros in the table claim nothing.
    if (c.direction != DetailDirection::kKeep) {
      EXPECT_EQ(plan.steps, c.steps);
    }
  }
}

// The detail a window can change, as the frame timing sees it.
struct Detail {
  int16_t lights, trees, birds, frameDelay_ms;
  bool operator==(const Detail&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Detail& d) {
  return out << d.lights << " lights, " << d.trees << " trees, " << d.birds << " birds, "
             << d.frameDelay_ms << " ms";
}

class FrameTimingTest : public core_test::SceneRunFixture {
 protected:
  // One whole window of frames, each taking frame_ms on the clock.
  static void RunWindow(uint32_t frame_ms) {
    // The delay comes before the tick, so the tick that closes the window sees the time of all its
    // frames.
    for (int32_t frame = 0; frame < Rate.window; ++frame) {
      dos::delay(frame_ms);
      FrameTick();
    }
  }

  static Detail Now() {
    return {Objects.ground->ActiveLightCount(), Objects.forest->active(), LiveSettings().birds,
            RunOptions.frameDelay_ms};
  }

  // A tree on its way out has a non-zero removalCountdown but stays within active(), so Now()
  // alone would not show that a removal has begun.
  static int16_t TreesLeaving() {
    int16_t leaving = 0;
    for (int16_t i = 0; i < Objects.forest->active(); ++i) {
      leaving = static_cast<int16_t>(leaving + (Objects.forest->tree(i).removalCountdown != 0));
    }
    return leaving;
  }
};

TEST_F(FrameTimingTest, AWindowIsTenTimesTheTargetAndItsRateComesFromTheMillisecondClock) {
  StartScene([](Settings& s) { s.frame_rate = 5; });
  EXPECT_EQ(Rate.window, 50);
  RunWindow(13);  // 650 ms, within one second
  EXPECT_DOUBLE_EQ(Rate.actualRate, 50 * 1000.0 / 650);
  EXPECT_EQ(RunOptions.rateFrameCount, 0);  // the next window has begun
  EXPECT_EQ(Rate.start_ms, dos::clock_ms());
}

TEST_F(FrameTimingTest, TooFastAddsLightsATreeAndABirdAndLeavesTheDelay) {
  StartScene();
  const Detail before = Now();
  RunWindow(11);  // 90 fps against 20: three steps of lights
  // Three steps of 25 make the 75 lights. The tree comes in the first window because
  // treeAddCountdown starts a scene at 1.
  EXPECT_EQ(Now(), (Detail{static_cast<int16_t>(before.lights + 75),
                           static_cast<int16_t>(before.trees + 1),
                           static_cast<int16_t>(before.birds + 1), 10}));
}

TEST_F(FrameTimingTest, TooFastWithEverythingFullOnlyLengthensTheDelayByOneAWindow) {
  StartScene([](Settings& s) {
    s.max_ground = s.ground = 300;
    s.max_trees = s.trees = 3;
    s.max_birds = s.birds = 4;
  });
  for (int16_t window = 1; window <= 3; ++window) {
    RunWindow(11);
    EXPECT_EQ(Now(), (Detail{300, 3, 4, static_cast<int16_t>(10 + window)}));
  }
}

TEST_F(FrameTimingTest, WithinTwoFramesOfTheTargetNothingChanges) {
  for (const uint32_t frame_ms : {45u, 55u}) {  // 22.2 and 18.2 fps against 20
    SCOPED_TRACE(frame_ms);
    StartScene();
    // Above 10, the floor the delay reaches when frames are too slow, so a wrong change in either
    // direction would show.
    RunOptions.frameDelay_ms = 12;
    const Detail before = Now();
    for (int window = 0; window < 4; ++window) {
      RunWindow(frame_ms);
    }
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(TreesLeaving(), 0);
    EXPECT_EQ(Objects.ground->removalCountdown, 0);
  }
}

TEST_F(FrameTimingTest, TooSlowRemovesLightsAndStartsATreesRemovalEverySecondWindow) {
  StartScene([](Settings& s) { s.frame_rate = 60; });
  RunOptions.frameDelay_ms = 15;
  RunWindow(100);
  EXPECT_EQ(Objects.ground->removalCountdown, 3);  // 25 lights on their way out
  EXPECT_EQ(TreesLeaving(), 0);
  EXPECT_EQ(RunOptions.frameDelay_ms, 15);  // the lights were a change
  // treeRemoveCountdown starts a scene at 2: the first slow window only counts it down, and this
  // one sets a tree leaving.
  RunWindow(100);
  EXPECT_EQ(TreesLeaving(), 1);
}

TEST_F(FrameTimingTest, TooSlowWithOneHundredLightsOnlyShortensTheDelayDownToTen) {
  StartScene([](Settings& s) { s.ground = 100; });
  RunOptions.frameDelay_ms = 12;
  const int16_t trees = Objects.forest->active();
  // In the second window a tree starts to leave and the delay still drops from 11 to 10, so a
  // tree's removal, unlike that of lights, does not hold the delay.
  const int16_t expectedDelay[] = {11, 10, 10, 10};
  const int16_t expectedLeaving[] = {0, 1, 1, 2};
  for (int window = 0; window < 4; ++window) {
    SCOPED_TRACE(window);
    RunWindow(80);  // 12.5 fps against 20
    EXPECT_EQ(RunOptions.frameDelay_ms, expectedDelay[window]);
    EXPECT_EQ(TreesLeaving(), expectedLeaving[window]);
    EXPECT_EQ(Objects.ground->ActiveLightCount(), 100);
    EXPECT_EQ(Objects.ground->removalCountdown, 0);
    EXPECT_EQ(Objects.forest->active(), trees);  // a leaving tree still counts
  }
}

TEST_F(FrameTimingTest, WithAutoDetailOffTheRateIsMeasuredAndNothingChanges) {
  for (const uint32_t frame_ms : {11u, 200u}) {
    SCOPED_TRACE(frame_ms);
    StartScene([](Settings& s) { s.auto_detail = 0; });
    RunOptions.frameDelay_ms = 12;
    const Detail before = Now();
    RunWindow(frame_ms);
    // A second window is needed for the slow case, since a tree's removal would not begin before
    // it.
    RunWindow(frame_ms);
    EXPECT_DOUBLE_EQ(Rate.actualRate, 1000.0 / frame_ms);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(TreesLeaving(), 0);
    EXPECT_EQ(Objects.ground->removalCountdown, 0);
  }
}

TEST_F(FrameTimingTest, TheTreeCountdownsStartAgainWithEveryScene) {
  StartScene();
  Rate.treeAddCountdown = 5;
  Rate.treeRemoveCountdown = 5;
  StartScene();
  EXPECT_EQ(Rate.treeAddCountdown, 1);
  EXPECT_EQ(Rate.treeRemoveCountdown, 2);
}

}  // namespace
}  // namespace saver
