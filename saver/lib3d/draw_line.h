// Clipped lines straight into planar video memory.
#pragma once

#include <cstdint>

#include "saver/lib3d/vga_registers.h"

namespace lib3d {

// A line between two viewport-relative points in `colour`, replacing the
// pixels (combine 0) or XORing them (otherwise); every pixel is written once.
// Lines whose coordinate differences do not fit 16 bits are not drawn.
// Leaves the controller set for line drawing: call RestoreVgaState before
// the graphics kernel draws or the page is shown.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int16_t combine);

// Lines of one colour and combine drawn one after another, each as DrawLine
// draws it, with nothing else reaching the card while the pen lives. The
// function and colour registers go out once, before the first line that
// draws a pixel, so after every line the card holds what DrawLine would
// have left.
class LinePen {
 public:
  LinePen(uint8_t colour, int16_t combine)
      : colour_(colour), function_(combine != 0 ? kFunctionXor : kFunctionReplace) {}
  LinePen(const LinePen&) = delete;
  LinePen& operator=(const LinePen&) = delete;

  void Draw(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

 private:
  void SendRegisters();

  uint8_t colour_;
  uint8_t function_;
  bool sent_ = false;
};

}  // namespace lib3d
