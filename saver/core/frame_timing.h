// Frame timing and automatic detail. The program has no frame clock of its
// own: every frame step ends with a plain wait, the frame delay. The frames
// of a measurement window (ten times the target rate) give the achieved
// rate; with `auto_detail` on, a window that ran too fast adds ground
// lights, a tree and a bird, or lengthens the frame delay when nothing more
// fits, and a window that ran too slow removes ground lights and trees, or
// shortens the delay.
#pragma once

#include <cstdint>

namespace saver {

struct RateMeasurement {
  int32_t window = 0;               // frames per window
  uint32_t start_ms = 0;            // when the window started, on the millisecond clock
  double actualRate = 0.0;          // frames per second of the last completed window
  int16_t treeAddCountdown = 1;     // windows until the next tree is added
  int16_t treeRemoveCountdown = 2;  // windows until the next tree is removed
};

extern RateMeasurement Rate;

// How one window's rate steers the detail.
enum class DetailDirection : int16_t { kKeep, kAdd, kRemove };
struct DetailPlan {
  DetailDirection direction = DetailDirection::kKeep;
  int16_t steps = 0;  // ground-light steps of 25: 1, 2 or 3
};

// Within 2 frames per second of the target nothing changes; beyond, the
// farther the rate is off, the more ground lights change (1 to 3 steps).
DetailPlan PlanDetail(double actualRate, int16_t frameRate);

// Scene set-up: the first tree is added after one fast window, removed
// after two slow ones.
void ResetTreeCountdowns();
// A new window of frame_rate x 10 frames, starting now.
void StartRateWindow();
// After the frame is shown: counts it, and at the end of a window measures
// the rate, steers the detail when `auto_detail` is on and starts the next
// window.
void FrameTick();
// The frame delay, then a COM-port poll.
void FrameWait();

}  // namespace saver
