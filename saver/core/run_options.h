// The run-time options: set by the command line and the frame loop, never
// stored in the settings file.
#pragma once

#include <cstdint>

namespace saver {

struct RunTimeOptions {
  // Reset at the start of every cycle (ResetCycleOptions).
  int16_t comSensing = 0;        // -P
  int16_t mouseSensing = 0;      // -M
  int16_t quietCountdown = 10;   // frames during which mouse movement does not wake
  int32_t rateFrameCount = 0;    // frame counter of the rate measurement
  int16_t screenSaverStart = 0;  // -S
  int16_t frameDelay_ms = 10;    // the frame delay, tuned by the frame timing
  // Kept for the whole process.
  int16_t keyboardSensing = 0;  // -K
  int16_t commandKeyGrace = 1;  // -K0 turns it off
};

extern RunTimeOptions RunOptions;

// Puts the six per-cycle options back to their initial values.
void ResetCycleOptions();

}  // namespace saver
