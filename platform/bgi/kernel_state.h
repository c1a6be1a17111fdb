// The kernel's shared state (mode, page, viewport, colours, text style) and
// the helpers every group of calls uses. Internal to the kernel.
#pragma once

#include <cstdint>

#include "platform/bgi/graphics.h"
#include "platform/bgi/planar.h"
#include "platform/bgi/rect.h"

namespace bgi {

constexpr int kMaxX = 639;
constexpr int kMaxY = 349;
constexpr int kMaxColour = 15;
constexpr Rect kScreen{0, 0, kMaxX, kMaxY};

// What initgraph sets to the classic defaults: full-screen viewport, colour
// and fill at the maximum colour, default font, left/top text, page 0 active.
struct DrawingState {
  int active_page = 0;
  Rect viewport = kScreen;  // absolute screen coordinates
  bool clip = true;
  int colour = kMaxColour;
  int fill_pattern = SOLID_FILL;
  int fill_colour = kMaxColour;
  textsettingstype text{DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
};

struct KernelState {
  bool in_graphics = false;
  int error = grOk;
  DrawingState drawing;
};

KernelState& Kernel();
inline DrawingState& Drawing() {
  return Kernel().drawing;
}

// What the mode set loads: the EGA colours in DAC registers 0..63 and the
// EGA default attribute palette.
void LoadModePalette();

// Records `error` for graphresult.
void Fail(int error);
// True in graphics mode; otherwise records grNoInitGraph.
bool InGraphics();
// True for colour numbers 0..15; otherwise records grError.
bool ValidColour(int colour);

uint16_t ActiveSegment();
// Where drawing may land: the viewport when clipping is on, else the screen.
Rect DrawingClip();

// A solid line in absolute screen coordinates, clipped to `clip`.
void DrawLine(PlanarPen& pen, int x1, int y1, int x2, int y2, const Rect& clip);

}  // namespace bgi
