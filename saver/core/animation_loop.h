// The animation loop: frame steps until the user, a wake-up event or the
// host ends the run (and the password lock lets it end), then graphics mode
// is left.
#pragma once

#include <cstdint>

namespace saver {

// The loop state shared by the frame step and the code that ends the run.
struct LoopState {
  int16_t exitRequest = 0;  // ends the inner frame loop
  // The host asked the program to end (the desktop's SIGTERM or SIGHUP,
  // --frames): an exit request that ends the run without a password, for
  // the desktop owns the session.
  int16_t hostExitRequest = 0;
};

extern LoopState Loop;

// Runs the animation of one cycle; returns with graphics mode left.
void AnimationLoop();

// The run goes on after the password lock refused to let it end: a new
// mouse reference, so that the movement made while the password was typed
// does not wake the program again at once, and no key left waiting.
void ResumeAfterRefusedQuit();

// The loop's start: the eye where the settings put it, aimed at the flock,
// and the scene drawn into both pages, so the first flip never shows an
// empty page.
void StartAnimation();

}  // namespace saver
