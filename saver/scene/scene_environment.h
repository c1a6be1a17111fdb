// What the forest and every tree reach the camera and the screen through.
#pragma once

#include "saver/lib3d/graphics.h"
#include "saver/lib3d/viewer.h"

namespace scene {

struct SceneEnvironment {
  SceneEnvironment(lib3d::Viewer& v, lib3d::Graphics& g) : viewer(v), graphics(g) {}

  lib3d::Viewer& viewer;
  lib3d::Graphics& graphics;
};

}  // namespace scene
