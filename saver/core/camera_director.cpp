#include "saver/core/camera_director.h"

#include "saver/core/com_ports.h"
#include "saver/core/random.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"

namespace saver {

CameraDirector Director;

namespace {

constexpr int16_t kInARowLimit = 2;
constexpr int32_t kGroundViewEyeHeight = 200;   // 20 inches above the ground
constexpr int32_t kGroundViewLookAhead = 6000;  // the eye looks this far north of the flock
constexpr int16_t kGroundViewMagnification = 120;
constexpr int16_t kHelpMagnification = 60;
constexpr int16_t kGroundViewFirstLook = 2;
constexpr int16_t kGroundViewFrameLimit = 200;
constexpr int32_t kGroundViewFarthestZ = 16000;

// 400..499 frames.
int16_t NewIdleLength() {
  return static_cast<int16_t>(random(100) + 400);
}

// With both actions enabled either may follow, but neither three times
// running.
CameraState ChooseAction(const Settings& settings) {
  if (settings.ground_views == 0 && settings.auto_orbit == 0) {
    return CameraState::Idle;
  }
  if (settings.ground_views == 1 && settings.auto_orbit == 1) {
    CameraState next = random(2) == 0 ? CameraState::Orbiting : CameraState::GroundView;
    if (next == CameraState::Orbiting && Director.orbitsInARow >= kInARowLimit) {
      next = CameraState::GroundView;
    }
    if (next == CameraState::GroundView && Director.groundViewsInARow >= kInARowLimit) {
      next = CameraState::Orbiting;
    }
    return next;
  }
  return settings.ground_views == 1 ? CameraState::GroundView : CameraState::Orbiting;
}

void StartOrbit() {
  CameraDirector& d = Director;
  d.orbitStep = 0;
  d.orbitTotal = static_cast<int16_t>(random(140) + 120);
  d.orbitHalf = static_cast<int16_t>(d.orbitTotal / 2);
  d.orbitRate = 15.0 / d.orbitHalf;
  d.groundViewsInARow = 0;
  ++d.orbitsInARow;
}

void AimAtFlock(lib3d::Viewer& viewer) {
  const lib3d::WorldPoint& flock = Objects.flock->position;
  viewer.SetTarget(flock.x, flock.y, flock.z + kTargetBehindFlock);
}

// The eye drops to 20 inches above the ground somewhere near the flock's
// track and looks far ahead of the flock, which flies toward it.
void StartGroundView(int16_t helpShown) {
  CameraDirector& d = Director;
  lib3d::Viewer& viewer = *Objects.viewer;
  const int16_t x = static_cast<int16_t>(random(7000) - 1500);
  const int16_t z = static_cast<int16_t>(random(5000) - 2500);
  d.savedEye = viewer.GetEye();
  Objects.scene->EraseBothPages();
  viewer.SetPosition(x, kGroundViewEyeHeight, z);
  const lib3d::WorldPoint& flock = Objects.flock->position;
  viewer.SetTarget(flock.x, flock.y, flock.z - kGroundViewLookAhead);
  if (helpShown == 0) {
    viewer.SetMagnification(kGroundViewMagnification);
  }
  viewer.AimAtTarget();
  viewer.UpdateMatrix();
  d.groundViewFrames = 0;
  d.groundViewDelay = kGroundViewFirstLook;
  d.flockSeen = 0;
  d.groundViewLimit = kGroundViewFrameLimit;
  d.orbitsInARow = 0;
  ++d.groundViewsInARow;
}

void IdleStep(int16_t helpShown) {
  CameraDirector& d = Director;
  if (++d.idleCounter != d.idleLength) {
    return;
  }
  d.idleCounter = 0;
  d.idleLength = NewIdleLength();
  d.state = ChooseAction(LiveSettings());
  if (d.state == CameraState::Orbiting) {
    StartOrbit();
  } else if (d.state == CameraState::GroundView) {
    StartGroundView(helpShown);
  }
}

// An orbit runs T + 1 frames; the first and the last turn by 0.
void OrbitStep() {
  CameraDirector& d = Director;
  lib3d::Viewer& viewer = *Objects.viewer;
  const lib3d::Angle angle = OrbitAngle(d);
  viewer.Orbit(angle);
  viewer.Turn(angle);
  viewer.UpdateMatrix();
  PollComPorts();
  if (d.orbitStep++ == d.orbitTotal) {
    d.idleCounter = 0;
    d.state = CameraState::Idle;
  }
}

void EndGroundView(int16_t helpShown) {
  CameraDirector& d = Director;
  lib3d::Viewer& viewer = *Objects.viewer;
  Objects.scene->EraseBothPages();
  Objects.ground->Scatter(0);
  viewer.SetPosition(d.savedEye.x, d.savedEye.y, d.savedEye.z);
  AimAtFlock(viewer);
  viewer.SetMagnification(helpShown != 0 ? kHelpMagnification : LiveSettings().zoom);
  viewer.AimAtTarget();
  viewer.UpdateMatrix();
  d.idleCounter = 0;
  d.state = CameraState::Idle;
}

// The view lasts until the birds that came into view have flown out of it
// (or 200 frames after they were first seen), or, if they never show, until
// the eye has been carried past the ground's far edge.
void GroundViewStep(int16_t helpShown) {
  CameraDirector& d = Director;
  const scene::Flock& flock = *Objects.flock;
  if (d.groundViewDelay > 0) {
    --d.groundViewDelay;
  } else {
    if (d.flockSeen == 0 && flock.AnyBirdVisible() == 1) {
      d.flockSeen = 1;
    }
    if (d.flockSeen != 0) {
      ++d.groundViewFrames;
    }
  }
  if (d.groundViewFrames == d.groundViewLimit ||
      (d.flockSeen != 0 && flock.AnyBirdVisible() == 0) ||
      Objects.viewer->GetZ() > kGroundViewFarthestZ) {
    EndGroundView(helpShown);
  }
}

}  // namespace

void StartDirector() {
  Director.state = CameraState::Idle;
  Director.idleLength = NewIdleLength();
  Director.idleCounter = 0;
}

void ClearInARowCounts() {
  Director.orbitsInARow = 0;
  Director.groundViewsInARow = 0;
}

int16_t OrbitAngle(const CameraDirector& director) {
  const int16_t k = director.orbitStep;
  const int16_t steps = k < director.orbitHalf ? k : static_cast<int16_t>(director.orbitTotal - k);
  return static_cast<int16_t>(steps * director.orbitRate);
}

void DirectorStep(int16_t helpShown) {
  switch (Director.state) {
    case CameraState::Idle:
      IdleStep(helpShown);
      break;
    case CameraState::Orbiting:
      // Orbit Left and Orbit Right clear auto_orbit: the orbit pauses.
      if (LiveSettings().auto_orbit == 1) {
        OrbitStep();
      }
      break;
    case CameraState::GroundView:
      GroundViewStep(helpShown);
      break;
  }
}

void MoveEyeWithGround() {
  if (Director.InGroundView()) {
    Objects.viewer->MoveZ(LiveSettings().bird_speed);
  }
}

void RestoreEyeAfterGroundView() {
  if (Director.InGroundView()) {
    const lib3d::Triple& eye = Director.savedEye;
    Objects.viewer->SetPosition(eye.x, eye.y, eye.z);
  }
}

}  // namespace saver
