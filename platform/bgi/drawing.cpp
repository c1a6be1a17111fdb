// The viewport, the drawing colour and fill, and the figures: bar, line and
// single pixels. Coordinates are relative to the viewport; drawing is clipped
// to it when its clip flag is set, and always to the screen.
#include "platform/bgi/kernel_state.h"
#include "platform/bgi/planar.h"

namespace bgi {
namespace {

// A rectangle given in viewport coordinates, on the screen.
Rect ToScreen(const Rect& r) {
  return Offset(r, Drawing().viewport.left, Drawing().viewport.top);
}

void FillRect(const Rect& r, int colour) {
  const Rect visible = Intersect(r, DrawingClip());
  if (visible.Empty()) return;
  PlanarPen pen(ActiveSegment(), static_cast<uint8_t>(colour));
  pen.Box(visible.top, visible.bottom, visible.left, visible.right);
}

}  // namespace

void setviewport(int left, int top, int right, int bottom, int clip) {
  if (left < 0 || top < 0 || right > kMaxX || bottom > kMaxY || left > right || top > bottom) {
    Fail(grError);
    return;
  }
  Drawing().viewport = {left, top, right, bottom};
  Drawing().clip = clip != 0;
}

// Clears the whole viewport to colour 0, whatever its clip flag.
void clearviewport() {
  if (!InGraphics()) return;
  const Rect& viewport = Drawing().viewport;
  PlanarPen pen(ActiveSegment(), 0);
  pen.Box(viewport.top, viewport.bottom, viewport.left, viewport.right);
}

void setcolor(int colour) {
  if (ValidColour(colour)) Drawing().colour = colour;
}

int getcolor() {
  return Drawing().colour;
}

// Of the classic fill patterns only the two plain ones exist here.
void setfillstyle(int pattern, int colour) {
  if (pattern != SOLID_FILL && pattern != EMPTY_FILL) {
    Fail(grError);
    return;
  }
  if (!ValidColour(colour)) return;
  Drawing().fill_pattern = pattern;
  Drawing().fill_colour = colour;
}

// Both corners belong to the bar; it has no outline.
void bar(int left, int top, int right, int bottom) {
  if (!InGraphics()) return;
  const int colour = Drawing().fill_pattern == EMPTY_FILL ? 0 : Drawing().fill_colour;
  FillRect(ToScreen(Spanning(left, top, right, bottom)), colour);
}

void line(int x1, int y1, int x2, int y2) {
  if (!InGraphics()) return;
  const Rect& viewport = Drawing().viewport;
  PlanarPen pen(ActiveSegment(), static_cast<uint8_t>(Drawing().colour));
  DrawLine(pen, x1 + viewport.left, y1 + viewport.top, x2 + viewport.left, y2 + viewport.top,
           DrawingClip());
}

void putpixel(int x, int y, int colour) {
  if (!InGraphics() || !ValidColour(colour)) return;
  FillRect(ToScreen({x, y, x, y}), colour);
}

// Pixels off the screen read as 0.
unsigned getpixel(int x, int y) {
  if (!InGraphics()) return 0;
  const int screen_x = x + Drawing().viewport.left;
  const int screen_y = y + Drawing().viewport.top;
  if (!kScreen.Contains(screen_x, screen_y)) return 0;
  return ReadPixel(ActiveSegment(), screen_x, screen_y);
}

}  // namespace bgi
