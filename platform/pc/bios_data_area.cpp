/*
 * Keeps the area as plain bytes, with word and bit access built on the bounds-checked byte access.
 */
#include "platform/pc/bios_data_area.h"

namespace pc {

uint8_t BiosDataArea::Read(uint16_t offset) const {
  return offset < bytes_.size() ? bytes_[offset] : 0xFF;
}

void BiosDataArea::Write(uint16_t offset, uint8_t value) {
  if (offset < bytes_.size()) bytes_[offset] = value;
}

uint16_t BiosDataArea::ReadWord(uint16_t offset) const {
  return static_cast<uint16_t>(Read(offset) | (Read(static_cast<uint16_t>(offset + 1)) << 8));
}

// Low byte first: writing 0x001E at 1Ah stores 1Eh there and 00h at 1Bh.
void BiosDataArea::WriteWord(uint16_t offset, uint16_t value) {
  Write(offset, static_cast<uint8_t>(value));
  Write(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

// Changes only the bits in the mask; the others keep their values.
void BiosDataArea::SetBit(uint16_t offset, uint8_t mask, bool on) {
  const uint8_t old = Read(offset);
  Write(offset, static_cast<uint8_t>(on ? old | mask : old & ~mask));
}

}  // namespace pc
