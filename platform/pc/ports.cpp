#include "platform/pc/ports.h"

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/uart.h"
#include "platform/pc/vga.h"

namespace pc {

namespace {

enum IoPort : uint16_t {
  kKeyboardData = 0x60,
  kSequencerIndex = 0x3C4,
  kSequencerData = 0x3C5,
  kGraphicsIndex = 0x3CE,
  kGraphicsData = 0x3CF,
};

constexpr uint8_t kNothingAnswers = 0xFF;

}  // namespace

uint8_t inportb(uint16_t port) {
  Machine& machine = TheMachine();
  switch (port) {
    case kKeyboardData:
      return machine.keyboard().DataPort();
    case kSequencerIndex:
      return machine.vga().ReadSequencerIndex();
    case kSequencerData:
      return machine.vga().ReadSequencerData();
    case kGraphicsIndex:
      return machine.vga().ReadGraphicsIndex();
    case kGraphicsData:
      return machine.vga().ReadGraphicsData();
    default:
      return machine.uarts().Read(port).value_or(kNothingAnswers);
  }
}

void outportb(uint16_t port, uint8_t value) {
  Vga& vga = TheMachine().vga();
  switch (port) {
    case kSequencerIndex:
      vga.WriteSequencerIndex(value);
      break;
    case kSequencerData:
      vga.WriteSequencerData(value);
      break;
    case kGraphicsIndex:
      vga.WriteGraphicsIndex(value);
      break;
    case kGraphicsData:
      vga.WriteGraphicsData(value);
      break;
    default:
      break;  // the keyboard controller's commands and the UARTs' transmitters: unused
  }
}

void outport(uint16_t port, uint16_t value) {
  outportb(port, static_cast<uint8_t>(value));
  outportb(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

}  // namespace pc
