#include "saver/core/scene_seam.h"

namespace saver {

// No scene is built by this program yet: a cycle goes from the command line
// straight to the save, so there is no Viewer, mouse or device to look at.
void RunScene() {}
void CopyViewerEye(Settings&) {}
void DestroySceneObjects() {}
void DestroyGraphics() {}

}  // namespace saver
