#include "saver/core/animation_loop.h"

#include "platform/dos/dos.h"
#include "saver/core/camera_director.h"
#include "saver/core/commands.h"
#include "saver/core/cycle.h"
#include "saver/core/exit_status.h"
#include "saver/core/frame_step.h"
#include "saver/core/frame_timing.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"
#include "saver/core/wake_sensing.h"
#include "saver/overlay/password_lock.h"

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

void ResumeAfterRefusedQuit() {
  TakeMouseReference();
  while (dos::kbhit() != 0) {
    dos::getch();
  }
}

namespace {

// The inner loop: frame steps until an exit request (the host's is taken
// before every frame step) or a wake-up event, which has recorded itself as
// the exit status.
void RunUntilWakeUp() {
  Loop.exitRequest = 0;
  while (Loop.exitRequest == 0) {
    if (dos::host_exit_requested()) {
      Loop.hostExitRequest = 1;
      Loop.exitRequest = 1;
    } else if (WakePoll() != WakeEvent::kNone) {
      return;
    } else {
      FrameStep();
    }
  }
}

// Inner loops until the run may end: a reset and the host's exit request
// need no password, every other end asks the password lock first.
void RunUntilQuit() {
  for (;;) {
    RunUntilWakeUp();
    if (Loop.exitRequest != 0) {
      SetExitStatus("USER_ESC");
    }
    if (restartFlag != 0 || Loop.hostExitRequest != 0 || overlay::CheckPasswordBeforeQuit()) {
      return;
    }
    ResumeAfterRefusedQuit();
  }
}

}  // namespace

void AnimationLoop() {
  ClearHelpFlags();
  StartAnimation();
  StartRateWindow();
  RunUntilQuit();
  // The eye saved at exit is never a ground-level one.
  RestoreEyeAfterGroundView();
  Objects.graphics->Close();
}

}  // namespace saver
