// Bresenham's walk taken pixel by pixel, the reference the row-at-a-time
// line drawer and edge scanner are checked against.
#pragma once

#include <cstdlib>
#include <vector>

namespace lib3d_test {

struct Pixel {
  int x, y;
};

// The pixels from (x1, y1) to (x2, y2), y1 <= y2, one at a time: along the
// major axis every step; along the minor one when the error, which starts
// at 2 minor - major and grows by 2 minor a step, is >= 0, taking 2 major
// off it then.
inline std::vector<Pixel> WalkPixels(int x1, int y1, int x2, int y2) {
  const int run = std::abs(x2 - x1);
  const int dy = y2 - y1;
  const int step = x2 >= x1 ? 1 : -1;
  const bool x_major = run >= dy;
  const int major = x_major ? run : dy;
  const int minor = x_major ? dy : run;
  std::vector<Pixel> pixels;
  int x = x1;
  int y = y1;
  int error = 2 * minor - major;
  for (int i = 0; i <= major; ++i) {
    pixels.push_back({x, y});
    const bool minor_step = error >= 0;
    error += minor_step ? 2 * minor - 2 * major : 2 * minor;
    if (x_major) {
      y += minor_step ? 1 : 0;
      x += step;
    } else {
      x += minor_step ? step : 0;
      y += 1;
    }
  }
  return pixels;
}

}  // namespace lib3d_test
