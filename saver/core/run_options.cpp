/*
 * Holds the run-time options and restores the per-cycle ones from a freshly built record, so the
 * header's initialisers remain the only source of defaults.
 */
#include "saver/core/run_options.h"

namespace saver {

RunTimeOptions RunOptions;

void ResetCycleOptions() {
  const RunTimeOptions initial;
  RunOptions.comSensing = initial.comSensing;
  RunOptions.mouseSensing = initial.mouseSensing;
  RunOptions.quietCountdown = initial.quietCountdown;
  RunOptions.rateFrameCount = initial.rateFrameCount;
  RunOptions.screenSaverStart = initial.screenSaverStart;
  RunOptions.frameDelay_ms = initial.frameDelay_ms;
}

}  // namespace saver
