// Software interrupts the program calls through int86: the BIOS keyboard
// service (16h), DOS's extended break state (21h function 33h) and the
// mouse driver (33h).
#include <bit>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/dos_kernel.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse_driver.h"

namespace dos {

namespace {

// The byte registers overlay the word registers low byte first, as on the 8086.
static_assert(std::endian::native == std::endian::little);

constexpr uint16_t kZeroFlag = 0x0040;

uint8_t High(uint16_t word) {
  return static_cast<uint8_t>(word >> 8);
}
uint8_t Low(uint16_t word) {
  return static_cast<uint8_t>(word);
}
void SetLow(uint16_t& word, uint8_t value) {
  word = static_cast<uint16_t>((word & 0xFF00) | value);
}

void KeyboardService(WORDREGS& r) {
  const uint8_t function = High(r.ax);
  const bool enhanced = (function & 0x10) != 0;
  switch (function) {
    case 0x00:
    case 0x10:
      r.ax = kernel::WaitForKeyWord(enhanced, false);
      break;
    case 0x01:
    case 0x11:
      if (const std::optional<uint16_t> word = kernel::PollKeyWord(enhanced)) {
        r.ax = *word;
        r.flags = static_cast<uint16_t>(r.flags & ~kZeroFlag);
      } else {
        r.flags = static_cast<uint16_t>(r.flags | kZeroFlag);
      }
      break;
    case 0x02:
      SetLow(r.ax, Low(kernel::ShiftState(false)));
      break;
    case 0x12:
      r.ax = kernel::ShiftState(true);
      break;
    default:
      break;
  }
}

// Function 33h: AL 00h gets the extended Ctrl-Break checking state in DL,
// 01h sets it from DL, 02h exchanges DL with it; another AL gives AL = FFh.
void DosService(WORDREGS& r) {
  if (High(r.ax) != 0x33) return;
  bool& checking = pc::TheMachine().dos_state().extended_break_checking;
  const bool requested = Low(r.dx) != 0;
  switch (Low(r.ax)) {
    case 0x00:
      SetLow(r.dx, checking ? 1 : 0);
      break;
    case 0x01:
      checking = requested;
      break;
    case 0x02:
      SetLow(r.dx, checking ? 1 : 0);
      checking = requested;
      break;
    default:
      SetLow(r.ax, 0xFF);
      break;
  }
}

// The driver's position and buttons follow the mouse's interrupts, which
// may come at any moment: the input that arrived is taken first.
void MouseService(WORDREGS& r) {
  kernel::ServiceMachine();
  pc::MouseDriver& mouse = pc::TheMachine().mouse();
  switch (r.ax) {
    case 0x0000: {
      const pc::MouseDriver::Reset reset = mouse.ResetDriver();
      r.ax = reset.present;
      r.bx = reset.buttons;
      break;
    }
    case 0x0003: {
      const pc::MouseDriver::State state = mouse.ReadState();
      r.bx = state.buttons;
      r.cx = state.x;
      r.dx = state.y;
      break;
    }
    case 0x0005: {
      const pc::MouseDriver::PressInfo info = mouse.ReadPressInfo(r.bx);
      r.ax = info.buttons;
      r.bx = info.presses;
      r.cx = info.x;
      r.dx = info.y;
      break;
    }
    default:
      break;
  }
}

}  // namespace

int int86(int intno, REGS* in, REGS* out) {
  WORDREGS r;
  std::memcpy(&r, in, sizeof r);
  switch (intno) {
    case 0x16:
      KeyboardService(r);
      break;
    case 0x21:
      DosService(r);
      break;
    case 0x33:
      MouseService(r);
      break;
    default:
      break;
  }
  r.cflag = 0;
  std::memcpy(out, &r, sizeof r);
  return r.ax;
}

}  // namespace dos
