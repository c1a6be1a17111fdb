#include "saver/core/frame_step.h"

#include "platform/dos/dos.h"
#include "saver/core/animation_loop.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_setup.h"

namespace saver {
namespace {

// At most one key a frame; Esc asks to end the run.
void ReadKey() {
  lib3d::Keyboard& keyboard = *Objects.keyboard;
  if (keyboard.Poll() && keyboard.Read() == kEscapeKey) {
    Loop.exitRequest = 1;
  }
}

}  // namespace

void FrameStep() {
  Objects.scene->EraseHiddenPage();
  ReadKey();
  Objects.flock->AnimateBirds();
  Objects.scene->DrawAndShow();
  dos::delay(static_cast<uint16_t>(RunOptions.frameDelay_ms));
  if (RunOptions.quietCountdown > 0) {
    --RunOptions.quietCountdown;
  }
}

}  // namespace saver
