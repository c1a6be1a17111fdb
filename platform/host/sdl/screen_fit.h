// Where the 640 x 350 EGA picture lands in a window: shown at 4:3, as a
// monitor of the time showed it (350 lines stretched over the full height),
// centred with black bars when the window is not 4:3 itself.
#pragma once

namespace host::sdl {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The window size for --scale=N: 640 x 480 times N.
Point WindowSizeForScale(int scale);

// The largest 4:3 rectangle centred in a window of this size.
Rect FitFourByThree(int window_w, int window_h);

// The picture row (0..349) that row `y` of a `height`-row area shows, and the
// picture column (0..639) that column `x` of a `width`-column area shows:
// nearest-neighbour, so every pixel stays crisp.
int SourceRow(int y, int height);
int SourceColumn(int x, int width);

// A window position mapped back to the 640 x 350 screen, clamped to it (the
// black bars count as the nearest edge).
Point WindowToScreen(const Rect& picture, int x, int y);

}  // namespace host::sdl
