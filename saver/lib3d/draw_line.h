// Clipped lines straight into planar video memory.
#pragma once

#include <cstdint>

namespace lib3d {

// A line between two viewport-relative points in `colour`, replacing the
// pixels (combine 0) or XORing them (otherwise); every pixel is written once.
// Lines whose coordinate differences do not fit 16 bits are not drawn.
// Leaves the controller set for line drawing: call RestoreVgaState before
// the graphics kernel draws or the page is shown.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int16_t combine);

// A line between two viewport-relative points.
struct ScreenLine {
  int16_t x1 = 0;
  int16_t y1 = 0;
  int16_t x2 = 0;
  int16_t y2 = 0;
};

// `count` lines of one colour and combine, in order, each as DrawLine draws
// it, but as one string of masked exchanges: the function and colour
// registers go out once, before the first line that draws a pixel, so the
// card ends as the single lines would leave it.
void DrawLines(const ScreenLine* lines, int count, uint8_t colour, int16_t combine);

class LineTape;

// As DrawLines, and line i is kept on `tape` under slot slots[i] with its
// writes, unless it is walked a pixel column at a time or its writes do not
// fit on the tape.
void DrawAndKeepLines(const ScreenLine* lines, const uint8_t* slots, int count, uint8_t colour,
                      int16_t combine, LineTape& tape);

// As DrawLines, but line i is sent from `tape` when the tape holds it under
// slot slots[i] with the same ends and clip rectangle; the card ends as the
// walked lines would leave it.
void DrawLinesFromTape(const ScreenLine* lines, const uint8_t* slots, int count, uint8_t colour,
                       int16_t combine, const LineTape& tape);

}  // namespace lib3d
