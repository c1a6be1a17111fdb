// The attribute palette (colour number -> DAC register) and the DAC
// registers behind it.
#include <cstdint>

#include "platform/bgi/kernel_state.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"

namespace bgi {
namespace {

constexpr int kDacRegisters = 256;
constexpr int kEgaColours = 64;

// The EGA default palette: colours 0..15 name the EGA colours black .. white
// (brown is colour 20, the bright colours 56..63).
constexpr int8_t kEgaPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// An EGA colour number's bits are rgbRGB: the upper-case bits give two
// thirds of full intensity (42 of 63), the lower-case ones a third (21).
uint8_t EgaComponent(int colour, int strong_bit, int weak_bit) {
  return static_cast<uint8_t>(42 * ((colour >> strong_bit) & 1) + 21 * ((colour >> weak_bit) & 1));
}

// The attribute palette stores six bits per entry; the DAC six per component.
uint8_t SixBits(int value) {
  return static_cast<uint8_t>(value & 0x3F);
}

}  // namespace

void LoadModePalette() {
  pc::Vga& vga = pc::TheMachine().vga();
  for (int colour = 0; colour < kEgaColours; ++colour) {
    vga.SetDacRegister(colour, EgaComponent(colour, 2, 5), EgaComponent(colour, 1, 4),
                       EgaComponent(colour, 0, 3));
  }
  for (int entry = 0; entry <= kMaxColour; ++entry) {
    vga.SetPaletteEntry(entry, static_cast<uint8_t>(kEgaPalette[entry]));
  }
}

// Entries of -1 keep their present value.
void setallpalette(const palettetype* palette) {
  if (!InGraphics()) return;
  const int entries = palette->size < MAXCOLORS + 1 ? palette->size : MAXCOLORS + 1;
  for (int entry = 0; entry < entries; ++entry) {
    if (palette->colors[entry] != -1) {
      pc::TheMachine().vga().SetPaletteEntry(entry, SixBits(palette->colors[entry]));
    }
  }
}

void getpalette(palettetype* palette) {
  palette->size = MAXCOLORS + 1;
  for (int entry = 0; entry <= kMaxColour; ++entry) {
    palette->colors[entry] = static_cast<signed char>(pc::TheMachine().vga().PaletteEntry(entry));
  }
}

void setpalette(int colour, int value) {
  if (!InGraphics() || !ValidColour(colour)) return;
  pc::TheMachine().vga().SetPaletteEntry(colour, SixBits(value));
}

void setrgbpalette(int colour_register, int red, int green, int blue) {
  if (!InGraphics()) return;
  if (colour_register < 0 || colour_register >= kDacRegisters) {
    Fail(grError);
    return;
  }
  pc::TheMachine().vga().SetDacRegister(colour_register, SixBits(red), SixBits(green),
                                        SixBits(blue));
}

}  // namespace bgi
