// Single pixels from strided point lists, straight into planar video memory.
// Coordinates are absolute; entries outside ClipRect (a NOT_VISIBLE x among
// them) are skipped. Each call leaves the registers as the graphics kernel
// expects them. Lists must hold at least one entry.
#pragma once

#include <cstdint>

#include "platform/pc/coloured_exchanges.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/points.h"
#include "saver/lib3d/vga_registers.h"

namespace lib3d {

// Each entry in its own colour (byte 4).
void PlotColouredPoints(const PointList& list);
void PlotPoints(const PointList& list, uint8_t colour);
// Colour 0: removes what PlotPoints or PlotColouredPoints drew there.
void ErasePoints(const PointList& list);

// ClipRect read once, for testing many points against it.
class PointClip {
 public:
  PointClip() {
    const Rect clip = ClipRect;
    const bool empty = clip.right < clip.left || clip.bottom < clip.top;
    left_ = empty ? kNoColumn : clip.left;
    top_ = clip.top;
    width_ = empty ? 0 : static_cast<uint32_t>(clip.right - clip.left);
    height_ = empty ? 0 : static_cast<uint32_t>(clip.bottom - clip.top);
  }

  // One unsigned comparison per axis: x - left in int arithmetic lies in
  // 0..right - left exactly when left <= x <= right.
  [[gnu::always_inline]] bool Inside(int16_t x, int16_t y) const {
    return static_cast<uint32_t>(x - left_) <= width_ && static_cast<uint32_t>(y - top_) <= height_;
  }

  // The same test's terms, for callers that test many points at once.
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }

 private:
  // Left edge of an empty rectangle: x - left then exceeds a width of 0
  // for every 16-bit x.
  static constexpr int32_t kNoColumn = -0x40000000;

  int32_t left_ = 0;
  int32_t top_ = 0;
  uint32_t width_ = 0;  // right - left and bottom - top
  uint32_t height_ = 0;
};

// Set/reset on every plane while it lives, the registers the graphics
// kernel expects once it is gone.
class SetResetOnEveryPlane {
 public:
  SetResetOnEveryPlane() { SetGraphicsRegister(kEnableSetResetRegister, 0x0F); }
  ~SetResetOnEveryPlane() { RestoreVgaState(); }
  SetResetOnEveryPlane(const SetResetOnEveryPlane&) = delete;
  SetResetOnEveryPlane& operator=(const SetResetOnEveryPlane&) = delete;
};

// The coloured plotter's pixel by pixel work, for a caller that makes its
// points one at a time: with set/reset enabled on all planes and ClipRect
// read once, it plots each pixel inside that rectangle, sending the
// set/reset colour and the bit mask before each one, as one string of
// exchanges whose colours and masks the card takes without a register
// write each. When it is gone the registers are as the graphics kernel
// expects them.
class PointPlotter {
 public:
  [[gnu::always_inline]] void Plot(int16_t x, int16_t y, uint8_t colour) {
    if (clip_.Inside(x, y)) {
      PlotInside(x, y, colour);
    }
  }

  // For a point already known to lie inside ClipRect.
  [[gnu::always_inline]] void PlotInside(int16_t x, int16_t y, uint8_t colour) {
    out_.Exchange(PixelOffset(x, y), colour, PixelBit(x));
  }

 private:
  SetResetOnEveryPlane registers_;  // first made, last gone
  PointClip clip_;
  pc::ColouredExchanges out_{DrawPage, 0xFF};
};

}  // namespace lib3d
