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

}  // namespace saver
