#include "saver/core/frame_step.h"

#include "platform/dos/dos.h"
#include "saver/core/animation_loop.h"
#include "saver/core/camera_director.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"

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
  MoveEyeWithGround();
  Objects.flock->AnimateBirds();
  const Settings& settings = LiveSettings();
  Objects.ground->MoveLights(static_cast<int16_t>(settings.bird_speed));
  Objects.forest->MoveTrees(settings.bird_speed);
  DirectorStep(0);
  Objects.scene->DrawAndShow();
  dos::delay(static_cast<uint16_t>(RunOptions.frameDelay_ms));
  if (RunOptions.quietCountdown > 0) {
    --RunOptions.quietCountdown;
  }
}

}  // namespace saver
