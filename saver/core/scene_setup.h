// Scene set-up: once per cycle, everything that is drawn. The graphics device
// in the 640 x 350 16-colour two-page mode with its palette and viewports, the
// viewer, and the scene objects, each ending the program with its own message
// when it cannot be allocated.
#pragma once

#include <cstdint>
#include <memory>

#include "saver/lib3d/graphics.h"
#include "saver/lib3d/keyboard.h"
#include "saver/lib3d/mouse.h"
#include "saver/lib3d/viewer.h"
#include "saver/scene/flock.h"
#include "saver/scene/forest.h"
#include "saver/scene/ground.h"
#include "saver/scene/message.h"
#include "saver/scene/scene.h"
#include "saver/scene/scene_environment.h"

namespace saver {

// The objects of one cycle: the Mouse of mouse sensing and what the scene
// set-up creates. The frame loop and the commands reach them here.
struct CycleObjects {
  std::unique_ptr<lib3d::Mouse> mouse;
  std::unique_ptr<lib3d::Graphics> graphics;
  std::unique_ptr<lib3d::Viewer> viewer;
  std::unique_ptr<scene::Scene> scene;
  std::unique_ptr<scene::Flock> flock;
  std::unique_ptr<scene::Message> message;
  std::unique_ptr<scene::Ground> ground;
  std::unique_ptr<scene::SceneEnvironment> environment;
  std::unique_ptr<scene::Forest> forest;
  std::unique_ptr<lib3d::Keyboard> keyboard;
};

extern CycleObjects Objects;

// With mouse sensing on: the Mouse, reset, with its reference unset. Without
// a mouse driver, mouse sensing does nothing.
void SetUpMouseSensing();

void SetUpScene();

}  // namespace saver
