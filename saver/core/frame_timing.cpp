#include "saver/core/frame_timing.h"

#include <cstdlib>

#include "platform/dos/dos.h"
#include "saver/core/com_ports.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"

namespace saver {

RateMeasurement Rate;

namespace {

constexpr int16_t kWindowSeconds = 10;
constexpr int32_t kDeadBand = 2;  // frames per second either side of the target
constexpr int16_t kTreeAddWindows = 1;
constexpr int16_t kTreeRemoveWindows = 2;
constexpr int16_t kShortestFrameDelay_ms = 10;

int16_t StepsFor(int32_t difference) {
  if (difference >= 7) return 3;
  if (difference >= 5) return 2;
  return 1;
}

// Too fast: more ground lights while they fit, a tree every window and a
// bird while the flock has room; only when none of them changed anything
// does the frame delay grow.
void AddDetail(int16_t steps) {
  Settings& settings = LiveSettings();
  scene::Ground& ground = *Objects.ground;
  scene::Forest& forest = *Objects.forest;
  const int16_t treesBefore = forest.active();
  bool changed = false;
  if (ground.ActiveLightCount() < ground.Capacity()) {
    for (int16_t i = 0; i < steps; ++i) {
      ground.AddLights();
    }
    changed = true;
  }
  if (--Rate.treeAddCountdown == 0) {
    forest.AddTree();
    changed = changed || forest.active() > treesBefore;
    Rate.treeAddCountdown = kTreeAddWindows;
  }
  if (settings.birds < settings.max_birds && Objects.flock->AddBird() == 1) {
    changed = true;
  }
  if (!changed) {
    RunOptions.frameDelay_ms = static_cast<int16_t>(RunOptions.frameDelay_ms + 1);
  }
  PollComPorts();
}

// Too slow: fewer ground lights down to 100, and every second window a tree
// starts to leave (it leaves the count only frames later, so that seldom
// counts as a change); birds stay. When nothing changed the frame delay
// shrinks, but never below 10 ms.
void RemoveDetail(int16_t steps) {
  scene::Ground& ground = *Objects.ground;
  scene::Forest& forest = *Objects.forest;
  const int16_t treesBefore = forest.active();
  bool changed = false;
  if (ground.ActiveLightCount() > scene::kMinLights) {
    for (int16_t i = 0; i < steps; ++i) {
      ground.RemoveLights();
    }
    changed = true;
  }
  if (--Rate.treeRemoveCountdown == 0) {
    forest.RemoveTree();
    changed = changed || forest.active() < treesBefore;
    Rate.treeRemoveCountdown = kTreeRemoveWindows;
  }
  if (!changed && RunOptions.frameDelay_ms > kShortestFrameDelay_ms) {
    RunOptions.frameDelay_ms = static_cast<int16_t>(RunOptions.frameDelay_ms - 1);
  }
  PollComPorts();
}

void SteerDetail(const DetailPlan& plan) {
  if (plan.direction == DetailDirection::kAdd) {
    AddDetail(plan.steps);
  } else if (plan.direction == DetailDirection::kRemove) {
    RemoveDetail(plan.steps);
  }
}

}  // namespace

DetailPlan PlanDetail(double actualRate, int16_t frameRate) {
  const auto rate = static_cast<int32_t>(actualRate);  // truncated toward zero
  const int32_t difference = std::abs(rate - frameRate);
  if (difference <= kDeadBand) {
    return {};
  }
  return {rate > frameRate ? DetailDirection::kAdd : DetailDirection::kRemove,
          StepsFor(difference)};
}

void ResetTreeCountdowns() {
  Rate.treeAddCountdown = kTreeAddWindows;
  Rate.treeRemoveCountdown = kTreeRemoveWindows;
}

void StartRateWindow() {
  // frame_rate x 10 in 16 bits, sign-extended.
  Rate.window = static_cast<int16_t>(LiveSettings().frame_rate * kWindowSeconds);
  RunOptions.rateFrameCount = 0;
  Rate.start_ms = dos::clock_ms();
}

// The window is timed on the millisecond clock. Every frame waits at least
// the 10 ms frame delay and a window holds at least 50 frames, so its
// elapsed time is never 0 (DOS's one-second `time` could give 0 here).
void FrameTick() {
  if (++RunOptions.rateFrameCount != Rate.window) {
    return;
  }
  const uint32_t elapsed_ms = dos::clock_ms() - Rate.start_ms;
  Rate.actualRate = RunOptions.rateFrameCount * 1000.0 / elapsed_ms;
  const Settings& settings = LiveSettings();
  if (settings.auto_detail == 1) {
    SteerDetail(PlanDetail(Rate.actualRate, settings.frame_rate));
  }
  StartRateWindow();
}

void FrameWait() {
  dos::delay(static_cast<uint16_t>(RunOptions.frameDelay_ms));
  PollComPorts();
}

}  // namespace saver
