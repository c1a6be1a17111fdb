// The card's power-on state and direct views of its planes.
#include "platform/pc/machine_vga.h"
#include "platform/pc/vga.h"

namespace pc {

// What the BIOS leaves after setting the 640 x 350 16-colour mode: write mode
// 0, replace, bit mask FFh, all four planes writable, the EGA colours.
Vga::Vga() : palette_(kEgaPowerOnPalette), dac_(EgaDefaultDac()) {
  graphics_[kMiscellaneous] = 0x05;  // graphics mode, planes at A000h for 64 KB
  graphics_[kColorDontCare] = 0x0F;
  graphics_[kBitMask] = 0xFF;
  sequencer_[kSequencerReset] = 0x03;  // running
  sequencer_[kClockingMode] = 0x01;    // 8-dot characters
  sequencer_[kMapMask] = 0x0F;
  sequencer_[kMemoryMode] = 0x06;  // extended memory, odd/even addressing off
  for (uint8_t index = 0; index < kGraphicsRegisters; ++index) {
    DeriveFromGraphicsRegister(static_cast<GraphicsRegister>(index), graphics_[index]);
  }
  DeriveMapMask(sequencer_[kMapMask]);
}

// The memory map caches a pointer to the machine's card; a card that goes
// away (a machine reset) must not stay cached.
Vga::~Vga() {
  if (detail::machine_vga == this) detail::machine_vga = nullptr;
}

uint8_t Vga::PlaneByte(int plane, uint16_t offset) const {
  return static_cast<uint8_t>(memory_[offset] >> (8 * (plane & 3)));
}

}  // namespace pc
