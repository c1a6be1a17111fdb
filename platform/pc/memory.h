// Real-mode memory as the program addresses it: segment and offset.
//
// Linear addresses A0000h..AFFFFh reach the VGA planes (so page 1 at A800:0000
// is plane offset 8000h) and 00400h..004FFh the BIOS data area. Reads that
// nothing answers give FFh, writes to them are ignored.
#pragma once

#include <cstdint>

namespace pc {

uint8_t peekb(uint16_t segment, uint16_t offset);
void pokeb(uint16_t segment, uint16_t offset, uint8_t value);
uint16_t peek(uint16_t segment, uint16_t offset);  // little-endian word
void poke(uint16_t segment, uint16_t offset, uint16_t value);

// The x86 exchange of a register with a video byte: a read (which loads the
// VGA latches) followed by a write of `value` to the same byte. Returns the
// byte read.
uint8_t xchgb(uint16_t segment, uint16_t offset, uint8_t value);

}  // namespace pc
