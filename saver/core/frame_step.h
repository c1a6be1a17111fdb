// One frame of the animation, in a fixed order: erase the hidden page, read
// the keyboard, move the world, draw and show, wait.
#pragma once

namespace saver {

void FrameStep();

}  // namespace saver
