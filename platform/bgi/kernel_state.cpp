#include "platform/bgi/kernel_state.h"

#include <cstdlib>

namespace bgi {

KernelState& Kernel() {
  static KernelState state;
  return state;
}

void Fail(int error) {
  Kernel().error = error;
}

bool InGraphics() {
  if (!Kernel().in_graphics) Fail(grNoInitGraph);
  return Kernel().in_graphics;
}

bool ValidColour(int colour) {
  if (colour >= 0 && colour <= kMaxColour) return true;
  Fail(grError);
  return false;
}

uint16_t ActiveSegment() {
  return PageSegment(Drawing().active_page);
}

Rect DrawingClip() {
  return Drawing().clip ? Drawing().viewport : kScreen;
}

// Bresenham's line, each pixel tested against the clip rectangle (lines the
// kernel draws are short: text strokes and the odd test figure).
void DrawLine(PlanarPen& pen, int x1, int y1, int x2, int y2, const Rect& clip) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1;
  const int step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (int x = x1, y = y1;;) {
    if (clip.Contains(x, y)) pen.Plot(x, y);
    if (x == x2 && y == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y += step_y;
    }
  }
}

}  // namespace bgi
