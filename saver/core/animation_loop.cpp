#include "saver/core/animation_loop.h"

#include "saver/core/camera_director.h"
#include "saver/core/commands.h"
#include "saver/core/exit_status.h"
#include "saver/core/frame_step.h"
#include "saver/core/frame_timing.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"

namespace saver {

LoopState Loop;

void StartAnimation() {
  const Settings& settings = LiveSettings();
  ClearInARowCounts();
  lib3d::Viewer& viewer = *Objects.viewer;
  const lib3d::WorldPoint& flock = Objects.flock->position;
  viewer.SetPosition(settings.viewer_x, settings.viewer_y, settings.viewer_z);
  viewer.SetTarget(flock.x, flock.y, flock.z + kTargetBehindFlock);
  viewer.AimAtTarget();
  viewer.UpdateMatrix();
  Objects.scene->DrawBothPages();
}

namespace {

// The inner loop: frame steps until an exit request, which is recorded as
// the reason the run ended.
void RunUntilStopped() {
  Loop.exitRequest = 0;
  while (!Loop.exitRequest) {
    FrameStep();
  }
  SetExitStatus("USER_ESC");
}

}  // namespace

void AnimationLoop() {
  ClearHelpFlags();
  StartAnimation();
  StartRateWindow();
  RunUntilStopped();
  // The eye saved at exit is never a ground-level one.
  RestoreEyeAfterGroundView();
  Objects.graphics->Close();
}

}  // namespace saver
