// Scene set-up: once per cycle, everything that is drawn. The graphics device
// in the 640 x 350 16-colour two-page mode with its palette and viewports, the
// viewer, and the scene objects, each ending the program with its own message
// when it cannot be allocated.
#pragma once

#include <cstdint>
#include <memory>

#include "saver/lib3d/graphics.h"
#include "saver/lib3d/keyboard.h"
#include "saver/lib3d/viewer.h"
#include "saver/scene/flock.h"
#include "saver/scene/scene.h"

namespace saver {

// The objects of one cycle that the scene set-up creates. The frame loop and
// the commands reach them here.
struct SceneObjects {
  std::unique_ptr<lib3d::Graphics> graphics;
  std::unique_ptr<lib3d::Viewer> viewer;
  std::unique_ptr<scene::Scene> scene;
  std::unique_ptr<scene::Flock> flock;
  std::unique_ptr<lib3d::Keyboard> keyboard;
};

extern SceneObjects Objects;

// The keyboard controller's data port as last read, the reference against
// which keyboard-port sensing notices a key.
extern uint8_t keyboardPortReference;

void SetUpScene();

// Destroys the cycle's scene objects in the reverse order of their creation,
// all but the graphics device, which the orderly exit releases after the
// status is written.
void DestroySceneObjects();

}  // namespace saver
