// The camera director: the three-state machine that gives the unattended
// animation its variety. After each quiet period it either swings the eye
// round the flock in a great arc (an orbit) or puts the eye on the ground
// near the flock's track, looking ahead of the flock, until the birds have
// flown past (a ground view). Angles are tenths of a degree.
#pragma once

#include <cstdint>

#include "saver/lib3d/vector.h"

namespace saver {

// Outside a ground view the eye looks at a point this far south of the flock.
inline constexpr int32_t kTargetBehindFlock = 30;

enum class CameraState : int16_t {
  Orbiting = 0,
  GroundView = 1,
  Idle = 2,
};

struct CameraDirector {
  CameraState state = CameraState::Idle;
  int16_t idleCounter = 0;       // frames spent idle
  int16_t idleLength = 0;        // length of the current idle period
  int16_t orbitStep = 0;         // k
  int16_t orbitTotal = 0;        // T, the last step
  int16_t orbitHalf = 0;         // H = T / 2
  double orbitRate = 0.0;        // 15.0 / H: tenths of a degree per step at the peak
  lib3d::Triple savedEye{};      // the eye when the ground view began
  int16_t groundViewFrames = 0;  // frames since the flock was first seen
  int16_t groundViewDelay = 0;   // frames before the flock is first looked for
  int16_t flockSeen = 0;
  int16_t groundViewLimit = 0;
  int16_t orbitsInARow = 0;
  int16_t groundViewsInARow = 0;

  bool InGroundView() const { return state == CameraState::GroundView; }
};

extern CameraDirector Director;

// Scene set-up: Idle, with a first idle period of 400..499 frames.
void StartDirector();
// Animation loop start: neither action has been chosen yet.
void ClearInARowCounts();
// The turn of orbit step k of an orbit of T steps: ramps from 0 up to 15
// at the middle and back down to 0.
int16_t OrbitAngle(const CameraDirector& director);
// Once per frame, after the world moved and before the scene is drawn.
// `helpShown`: the help screen is up, so the view keeps its help
// magnification.
void DirectorStep(int16_t helpShown);
// During a ground view the eye travels with the ground, so it stays put
// relative to it.
void MoveEyeWithGround();
// At the end of a run: a ground view's eye is never the one saved.
void RestoreEyeAfterGroundView();

}  // namespace saver
