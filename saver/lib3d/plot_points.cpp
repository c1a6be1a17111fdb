#include "saver/lib3d/plot_points.h"

#include <cstring>

#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/vga_registers.h"

namespace lib3d {
namespace {

constexpr int kColourByte = 4;

int16_t ReadWord(const uint8_t* entry, int at) {
  int16_t value = 0;
  std::memcpy(&value, entry + at, sizeof value);
  return value;
}

bool Inside(const Rect& clip, int16_t x, int16_t y) {
  return y >= clip.top && y <= clip.bottom && x >= clip.left && x <= clip.right;
}

// Set/reset colour and bit mask, each sent only when it changes from the
// previous point's: ground lights share few colours and many share a column.
class PointRegisters {
 public:
  [[gnu::always_inline]] void Plot(int16_t x, int16_t y, uint8_t colour) {
    if (colour != colour_) {
      SetGraphicsRegister(kSetResetRegister, colour);
      colour_ = colour;
    }
    const uint8_t bit = PixelBit(x);
    if (bit != mask_) {
      SetGraphicsRegister(kBitMaskRegister, bit);
      mask_ = bit;
    }
    page_.Exchange(PixelOffset(x, y));
  }

 private:
  DrawPageBytes page_;
  int colour_ = -1;  // unknown until the first point
  int mask_ = -1;
};

// Plots every visible entry in the colour `colour_of` gives for it.
template <typename ColourOf>
void PlotList(const PointList& list, ColourOf colour_of) {
  SetGraphicsRegister(kEnableSetResetRegister, 0x0F);
  PointRegisters registers;
  const Rect clip = ClipRect;  // not read again after every byte stored
  const int count = list.count;
  const int stride = list.stride;
  const auto* entry = static_cast<const uint8_t*>(list.base);
  for (int i = 0; i < count; ++i, entry += stride) {
    const int16_t x = ReadWord(entry, 0);
    const int16_t y = ReadWord(entry, 2);
    if (Inside(clip, x, y)) {
      registers.Plot(x, y, colour_of(entry));
    }
  }
  RestoreVgaState();
}

}  // namespace

void PlotColouredPoints(const PointList& list) {
  PlotList(list, [](const uint8_t* entry) { return entry[kColourByte]; });
}

void PlotPoints(const PointList& list, uint8_t colour) {
  PlotList(list, [colour](const uint8_t*) { return colour; });
}

void ErasePoints(const PointList& list) {
  PlotPoints(list, 0);
}

}  // namespace lib3d
