// The serial ports the COM-port sensing watches: the base I/O addresses of
// COM1 to COM4 as the BIOS lists them at 0040:0000 (0 for an absent port),
// and the OR of every line status register value read since it was cleared.
#pragma once

#include <cstdint>

namespace saver {

inline constexpr int kComPortCount = 4;

struct ComPortTable {
  uint16_t base[kComPortCount] = {};
  uint16_t lineStatus = 0;  // accumulator
};

extern ComPortTable comPorts;

// Copies the BIOS table and clears the accumulator.
void ReadComPortTable();
// With COM-port sensing on: ORs the line status register (base + 5) of every
// listed port into the accumulator. Reading it clears the UART's error bits;
// the accumulator keeps them for the wake poll.
void PollComPorts();

}  // namespace saver
