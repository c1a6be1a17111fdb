#include "saver/lib3d/draw_line.h"

#include <cstdlib>
#include <utility>

#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/line_clipper.h"
#include "saver/lib3d/vga_registers.h"

namespace lib3d {
namespace {

// Steps one pixel left or right: returns the new bit and moves `offset` when
// the step leaves the byte.
uint8_t StepAlongX(uint8_t bit, bool rightward, uint16_t& offset) {
  if (rightward) {
    if (bit == 0x01) {
      ++offset;
      return 0x80;
    }
    return static_cast<uint8_t>(bit >> 1);
  }
  if (bit == 0x80) {
    --offset;
    return 0x01;
  }
  return static_cast<uint8_t>(bit << 1);
}

// Bresenham along x; the pixels of a run inside one byte of one row are
// merged into a single write.
void DrawXMajor(int x, int y, int dx, int dy) {
  const int run = std::abs(dx);
  const bool rightward = dx >= 0;
  uint16_t offset = PixelOffset(x, y);
  uint8_t bit = PixelBit(x);
  uint8_t pending = 0;
  int error = 2 * dy - run;
  BitMaskPort mask;
  for (int i = 0; i <= run; ++i) {
    pending |= bit;
    const bool down = error >= 0;
    error += down ? 2 * dy - 2 * run : 2 * dy;
    uint16_t next_offset = offset;
    bit = StepAlongX(bit, rightward, next_offset);
    if (down || next_offset != offset || i == run) {
      mask.Send(pending);
      WriteLatchedByte(offset);
      pending = 0;
    }
    offset = static_cast<uint16_t>(next_offset + (down ? kBytesPerRow : 0));
  }
}

// Bresenham along y: one pixel per row.
void DrawYMajor(int x, int y, int dx, int dy) {
  const int drift = std::abs(dx);
  const bool rightward = dx >= 0;
  uint16_t offset = PixelOffset(x, y);
  uint8_t bit = PixelBit(x);
  int error = 2 * drift - dy;
  BitMaskPort mask;
  for (int i = 0; i <= dy; ++i) {
    mask.Send(bit);
    WriteLatchedByte(offset);
    if (error >= 0) {
      bit = StepAlongX(bit, rightward, offset);
      error += 2 * drift - 2 * dy;
    } else {
      error += 2 * drift;
    }
    offset = static_cast<uint16_t>(offset + kBytesPerRow);
  }
}

}  // namespace

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int16_t combine) {
  LineEnds line{static_cast<int16_t>(x1 + ClipRect.left), static_cast<int16_t>(y1 + ClipRect.top),
                static_cast<int16_t>(x2 + ClipRect.left), static_cast<int16_t>(y2 + ClipRect.top)};
  if (line.y2 < line.y1) {
    std::swap(line.x1, line.x2);
    std::swap(line.y1, line.y2);
  }
  if (ClipRect.top > line.y2 || ClipRect.bottom < line.y1 || !DifferencesFit16(line)) {
    return;
  }
  LineEnds after_vertical;
  const ClipResult result = ClipLine(line, ClipRect, after_vertical);
  if (result == ClipResult::kYReject || result == ClipResult::kXReject) {
    return;
  }
  SetGraphicsRegister(kDataRotateRegister, combine != 0 ? kFunctionXor : kFunctionReplace);
  SelectSolidColour(colour);
  const int dx = line.x2 - line.x1;
  const int dy = line.y2 - line.y1;
  if (std::abs(dx) >= dy) {
    DrawXMajor(line.x1, line.y1, dx, dy);
  } else {
    DrawYMajor(line.x1, line.y1, dx, dy);
  }
}

}  // namespace lib3d
