// The I/O port space: 3C4h/3C5h sequencer, 3CEh/3CFh graphics controller,
// 60h keyboard controller data, and each present UART's registers.
// A read that nothing answers gives FFh; such writes are ignored.
#pragma once

#include <cstdint>

namespace pc {

uint8_t inportb(uint16_t port);
void outportb(uint16_t port, uint8_t value);
// A 16-bit OUT: the low byte to `port`, the high byte to `port + 1`
// (so outport (0x3CE, 0xFF08) selects the bit mask and writes FFh to it).
void outport(uint16_t port, uint16_t value);

}  // namespace pc
