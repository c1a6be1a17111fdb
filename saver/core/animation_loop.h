// The animation loop: frame steps until the user or a wake-up event ends the
// run, then graphics mode is left.
#pragma once

#include <cstdint>

namespace saver {

// The loop state shared by the frame step and the code that ends the run.
struct LoopState {
  int16_t exitRequest = 0;  // ends the inner frame loop
};

extern LoopState Loop;

// Runs the animation of one cycle; returns with graphics mode left.
void AnimationLoop();

// The loop's start: the eye where the settings put it, aimed at the flock,
// and the scene drawn into both pages, so the first flip never shows an
// empty page.
void StartAnimation();

}  // namespace saver
