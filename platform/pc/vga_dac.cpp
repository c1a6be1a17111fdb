// The DAC's colour registers.
#include "platform/pc/vga.h"

namespace pc {

// The DAC keeps six bits per component: the top two bits of a written value
// are dropped, as on the card.
void Vga::SetDacRegister(int index, uint8_t red, uint8_t green, uint8_t blue) {
  dac_[index & 0xFF] = {static_cast<uint8_t>(red & 0x3F), static_cast<uint8_t>(green & 0x3F),
                        static_cast<uint8_t>(blue & 0x3F)};
}

std::array<uint8_t, 3> Vga::DacRegister(int index) const {
  return dac_[index & 0xFF];
}

}  // namespace pc
