// The BIOS keyboard service as the C library reaches it (bioskey), and DOS's
// console input (kbhit, getch), which reads through the enhanced functions
// as DOS's console driver does on an enhanced keyboard.
#include "platform/dos/dos.h"
#include "platform/dos/dos_kernel.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/machine.h"

namespace dos {

namespace {

constexpr uint32_t kKeyWaitSliceMs = 1;
constexpr uint8_t kGreyKeyMarker = 0xE0;

// A query that finds nothing tells the host, so a polling loop's time-out
// can pass on a clock that moves only when the program waits.
std::optional<uint16_t> PeekOrIdle(bool enhanced) {
  pc::Machine& machine = pc::TheMachine();
  const std::optional<uint16_t> word = machine.keyboard().PeekKey(enhanced);
  if (!word) machine.host().IdlePoll();
  return word;
}

int& PendingScanCode() {
  return pc::TheMachine().dos_state().pending_scan_code;
}

}  // namespace

namespace kernel {

uint16_t WaitForKeyWord(bool enhanced, bool dos_call) {
  for (;;) {
    ServiceMachine();
    if (dos_call) CheckForBreak();
    if (const std::optional<uint16_t> word = pc::TheMachine().keyboard().TakeKey(enhanced)) {
      return *word;
    }
    pc::TheMachine().host().SleepMs(kKeyWaitSliceMs);
  }
}

std::optional<uint16_t> PollKeyWord(bool enhanced) {
  ServiceMachine();
  return PeekOrIdle(enhanced);
}

uint16_t ShiftState(bool enhanced) {
  ServiceMachine();
  const pc::BiosKeyboard& keyboard = pc::TheMachine().keyboard();
  return enhanced ? keyboard.ExtendedShiftFlags() : keyboard.ShiftFlags();
}

}  // namespace kernel

int kbhit() {
  kernel::ServiceMachine();
  kernel::CheckForBreak();
  if (PendingScanCode() >= 0) return 1;
  return PeekOrIdle(true) ? 1 : 0;
}

// An extended key comes as two characters: 0, then its scan code.
int getch() {
  kernel::ServiceMachine();
  kernel::CheckForBreak();
  if (const int pending = PendingScanCode(); pending >= 0) {
    PendingScanCode() = -1;
    return pending;
  }
  const uint16_t word = kernel::WaitForKeyWord(true, true);
  const auto scan = static_cast<uint8_t>(word >> 8);
  const auto character = static_cast<uint8_t>(word);
  if (character == 0 || (character == kGreyKeyMarker && scan != 0)) {
    PendingScanCode() = scan;
    return 0;
  }
  return character;
}

int bioskey(int cmd) {
  switch (cmd) {
    case 0x00:
    case 0x10:
      return kernel::WaitForKeyWord(cmd == 0x10, false);
    case 0x01:
    case 0x11:
      return kernel::PollKeyWord(cmd == 0x11).value_or(0);
    case 0x02:
    case 0x12:
      return kernel::ShiftState(cmd == 0x12);
    default:
      return 0;
  }
}

}  // namespace dos
