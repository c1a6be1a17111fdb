/*
 * Integer arithmetic throughout: Scale's rounding down sizes the 4:3 area and picks the picture
 * pixel behind each position in it.
 */
#include "platform/host/sdl/screen_fit.h"

#include <algorithm>
#include <cstdint>

#include "platform/host/host.h"

namespace host::sdl {

namespace {

constexpr int kShownWidth = 640;
constexpr int kShownHeight = 480;

// floor(i * to / from), in 64 bits so that no window size can overflow it.
int Scale(int i, int to, int from) {
  return static_cast<int>(static_cast<int64_t>(i) * to / from);
}

}  // namespace

Point WindowSizeForScale(int scale) {
  return {kShownWidth * scale, kShownHeight * scale};
}

Rect FitFourByThree(int window_w, int window_h) {
  Rect fit;
  // A 1920 x 1080 window is wider than 4:3 (5760 >= 4320), so the height limits: 1440 x 1080 at x
  // = 240.
  if (static_cast<int64_t>(window_w) * 3 >= static_cast<int64_t>(window_h) * 4) {
    fit.h = window_h;
    fit.w = Scale(window_h, 4, 3);
  } else {
    fit.w = window_w;
    fit.h = Scale(window_w, 3, 4);
  }
  fit.x = (window_w - fit.w) / 2;
  fit.y = (window_h - fit.h) / 2;
  return fit;
}

// At height 480, rows 0 and 1 both show picture row 0, and row 479 shows 349.
int SourceRow(int y, int height) {
  return Scale(y, kScreenHeight, height);
}

int SourceColumn(int x, int width) {
  return Scale(x, kScreenWidth, width);
}

Point WindowToScreen(const Rect& picture, int x, int y) {
  // A zero size would give clamp an upper bound of -1 and Scale a zero divisor.
  if (picture.w <= 0 || picture.h <= 0) return {};
  const int dx = std::clamp(x - picture.x, 0, picture.w - 1);
  const int dy = std::clamp(y - picture.y, 0, picture.h - 1);
  return {SourceColumn(dx, picture.w), SourceRow(dy, picture.h)};
}

}  // namespace host::sdl
