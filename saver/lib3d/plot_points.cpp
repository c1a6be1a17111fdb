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

bool InsideClip(int16_t x, int16_t y) {
  return y >= ClipRect.top && y <= ClipRect.bottom && x >= ClipRect.left && x <= ClipRect.right;
}

void PlotPixel(int16_t x, int16_t y, uint8_t colour) {
  SetGraphicsRegister(kSetResetRegister, colour);
  SetGraphicsRegister(kBitMaskRegister, PixelBit(x));
  WriteLatchedByte(PixelOffset(x, y));
}

// Plots every visible entry in the colour `colour_of` gives for it.
template <typename ColourOf>
void PlotList(const PointList& list, ColourOf colour_of) {
  SetGraphicsRegister(kEnableSetResetRegister, 0x0F);
  const auto* entry = static_cast<const uint8_t*>(list.base);
  for (int i = 0; i < list.count; ++i, entry += list.stride) {
    const int16_t x = ReadWord(entry, 0);
    const int16_t y = ReadWord(entry, 2);
    if (InsideClip(x, y)) {
      PlotPixel(x, y, colour_of(entry));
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
