// The attribute controller's palette registers.
#include "platform/pc/vga.h"

namespace pc {

// The palette index is four bits and each entry six (a DAC register 0..63).
void Vga::SetPaletteEntry(int colour, uint8_t dac_register) {
  palette_[colour & 0x0F] = static_cast<uint8_t>(dac_register & 0x3F);
}

uint8_t Vga::PaletteEntry(int colour) const {
  return palette_[colour & 0x0F];
}

}  // namespace pc
