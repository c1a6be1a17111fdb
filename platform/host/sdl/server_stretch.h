// Stretching the 640 x 350 picture in the X server instead of here: the
// Render extension's nearest-neighbour filter under a scaling transform. It
// samples each window pixel's centre, in 16.16 fixed point, stepping from
// the first pixel of each clip box, and steps back by one unit so that a
// sample on a pixel's edge takes the pixel before. Only a transform under
// which every window pixel lands on the picture pixel this program's own
// stretch chooses (column x * 640 / w, row y * 350 / h, rounded down) is
// used; for other window sizes the program stretches the picture itself.
#pragma once

#include <cstdint>
#include <optional>

namespace host::sdl {

// 16.16 fixed point: a window pixel's centre u maps to the picture's
// u * step + offset, per axis.
struct StretchTransform {
  int32_t column_step = 0, column_offset = 0;
  int32_t row_step = 0, row_offset = 0;
};

// The transform for a picture area of w x h, if one lands every pixel right.
std::optional<StretchTransform> ExactServerStretch(int w, int h);

// Whether `from` picture pixels stretched over `to` window pixels with this
// step and offset land every window pixel on pixel x * from / to, whatever
// pixel a clip box starts at, and whether the server rounds the point it
// starts from down or to the nearest unit.
bool StretchesExactly(int from, int to, int32_t step, int32_t offset);

}  // namespace host::sdl
