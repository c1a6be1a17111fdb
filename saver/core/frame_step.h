// One frame of the animation, in a fixed order: erase the hidden page, read
// the keyboard, move the world, draw and show, wait.
#pragma once

#include <cstdint>

namespace saver {

// The BIOS key word of Esc, which ends the run.
inline constexpr uint32_t kEscapeKey = 0x011B;

void FrameStep();

}  // namespace saver
