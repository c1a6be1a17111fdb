#include "saver/core/scene_seam.h"

#include "saver/core/animation_loop.h"
#include "saver/core/scene_setup.h"

namespace saver {

void RunScene() {
  SetUpMouseSensing();
  SetUpScene();
  AnimationLoop();
}

void CopyViewerEye(Settings& settings) {
  if (Objects.viewer) {
    settings.viewer_x = Objects.viewer->GetX();
    settings.viewer_y = Objects.viewer->GetY();
    settings.viewer_z = Objects.viewer->GetZ();
  }
}

// The cycle ends in the reverse order of creation; the Scene list, which
// only refers to the flock's triangles and the forest's trees, goes with them.
void DestroySceneObjects() {
  Objects.keyboard.reset();
  Objects.forest.reset();
  Objects.environment.reset();
  Objects.ground.reset();
  Objects.message.reset();
  Objects.flock.reset();
  Objects.scene.reset();
  Objects.viewer.reset();
  Objects.mouse.reset();
}

void DestroyGraphics() {
  Objects.graphics.reset();
}

}  // namespace saver
