// The I/O port space: 3C4h/3C5h sequencer, 3CEh/3CFh graphics controller,
// 60h keyboard controller data, and each present UART's registers.
// A read that nothing answers gives FFh; such writes are ignored.
//
// Writes are routed inline: the drawing code sends the card a register
// value before many of its byte writes, and only the card's ports take any.
#pragma once

#include <cstdint>

#include "platform/pc/machine_vga.h"

namespace pc {

namespace detail {

enum IoPort : uint16_t {
  kKeyboardDataPort = 0x60,
  kSequencerIndexPort = 0x3C4,
  kSequencerDataPort = 0x3C5,
  kGraphicsIndexPort = 0x3CE,
  kGraphicsDataPort = 0x3CF,
};

}  // namespace detail

uint8_t inportb(uint16_t port);

[[gnu::always_inline]] inline void outportb(uint16_t port, uint8_t value) {
  switch (port) {
    case detail::kSequencerIndexPort:
      detail::MachineVga().WriteSequencerIndex(value);
      break;
    case detail::kSequencerDataPort:
      detail::MachineVga().WriteSequencerData(value);
      break;
    case detail::kGraphicsIndexPort:
      detail::MachineVga().WriteGraphicsIndex(value);
      break;
    case detail::kGraphicsDataPort:
      detail::MachineVga().WriteGraphicsData(value);
      break;
    default:
      break;  // the keyboard controller's commands and the UARTs' transmitters: unused
  }
}

// A 16-bit OUT: the low byte to `port`, the high byte to `port + 1`
// (so outport (0x3CE, 0xFF08) selects the bit mask and writes FFh to it).
// An index and its data reach the one card looked up once, so that the
// compiler sees which register a constant index selects and keeps only that
// register's work (two lookups would not do: the byte stored to the index
// might, as far as it knows, have changed the cached card pointer).
[[gnu::always_inline]] inline void outport(uint16_t port, uint16_t value) {
  const auto low = static_cast<uint8_t>(value);
  const auto high = static_cast<uint8_t>(value >> 8);
  switch (port) {
    case detail::kSequencerIndexPort: {
      Vga& vga = detail::MachineVga();
      vga.WriteSequencerIndex(low);
      vga.WriteSequencerData(high);
      break;
    }
    case detail::kGraphicsIndexPort: {
      Vga& vga = detail::MachineVga();
      vga.WriteGraphicsIndex(low);
      vga.WriteGraphicsData(high);
      break;
    }
    default:
      outportb(port, low);
      outportb(static_cast<uint16_t>(port + 1), high);
      break;
  }
}

}  // namespace pc
