// The scene's share of a cycle: everything between the command line and the
// save that needs the Graphics device, the Viewer, the mouse or the scene
// objects. A cycle is complete without them: while no scene is built these
// find nothing to do.
#pragma once

#include "saver/core/settings.h"

namespace saver {

// Mouse sensing set-up, scene set-up and the animation loop; returns with
// graphics mode left.
void RunScene();
// The Viewer's eye position into viewer_x, viewer_y and viewer_z, in whole
// units; the record is left as it is while no Viewer exists.
void CopyViewerEye(Settings& settings);
// The objects the scene set-up created (and the Mouse), in reverse order of
// creation; the Graphics device stays for the orderly exit.
void DestroySceneObjects();
// The Graphics device, if one exists.
void DestroyGraphics();

}  // namespace saver
