/*
 * Sends a port read to the keyboard, the VGA registers or, for other port numbers, the UARTs.
 * Reads can change device state, so repeating one may give a different answer.
 */
#include "platform/pc/ports.h"

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/uart.h"
#include "platform/pc/vga.h"

namespace pc {

namespace {

constexpr uint8_t kNothingAnswers = 0xFF;

}  // namespace

uint8_t inportb(uint16_t port) {
  Machine& machine = TheMachine();
  switch (port) {
    case detail::kKeyboardDataPort:
      return machine.keyboard().DataPort();
    case detail::kSequencerIndexPort:
      return machine.vga().ReadSequencerIndex();
    case detail::kSequencerDataPort:
      return machine.vga().ReadSequencerData();
    case detail::kGraphicsIndexPort:
      return machine.vga().ReadGraphicsIndex();
    case detail::kGraphicsDataPort:
      return machine.vga().ReadGraphicsData();
    default:
      // The UARTs return an empty value for ports they do not handle, which becomes FFh here.
      return machine.uarts().Read(port).value_or(kNothingAnswers);
  }
}

}  // namespace pc
