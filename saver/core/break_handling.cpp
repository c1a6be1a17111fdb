#include "saver/core/break_handling.h"

#include <cstdint>

#include "platform/dos/dos.h"

namespace saver {

namespace {

constexpr int kCtrlBreakInterrupt = 0x1B;  // BIOS, on Ctrl-Break
constexpr int kCtrlCInterrupt = 0x23;      // DOS, on Ctrl-C
constexpr uint8_t kBreakStateFunction = 0x33;
constexpr uint8_t kSetBreakState = 0x01;
constexpr uint8_t kExchangeBreakState = 0x02;  // DOS 5+: set and return the old state

struct BreakState {
  dos::InterruptHandler savedCtrlBreak = nullptr;
  dos::InterruptHandler savedCtrlC = nullptr;
  uint8_t savedChecking = 0;
  bool installed = false;
  bool exitHandlerRegistered = false;
};
BreakState breakState;

// Serves both interrupts: returning at once keeps the registers for 1Bh and,
// with the carry flag clear, tells DOS to resume the program after 23h.
void SwallowBreak() {}

uint8_t CallBreakState(uint8_t subFunction, uint8_t state) {
  dos::REGS regs{};
  regs.h.ah = kBreakStateFunction;
  regs.h.al = subFunction;
  regs.h.dl = state;
  dos::int86(0x21, &regs, &regs);
  return regs.h.dl;
}

}  // namespace

void InstallBreakHandling() {
  if (breakState.installed) {
    return;
  }
  breakState.savedCtrlBreak = dos::getvect(kCtrlBreakInterrupt);
  dos::setvect(kCtrlBreakInterrupt, SwallowBreak);
  breakState.savedChecking = CallBreakState(kExchangeBreakState, 0);
  breakState.savedCtrlC = dos::getvect(kCtrlCInterrupt);
  dos::setvect(kCtrlCInterrupt, SwallowBreak);
  breakState.installed = true;
  if (!breakState.exitHandlerRegistered) {
    dos::atexit(RestoreBreakHandling);
    breakState.exitHandlerRegistered = true;
  }
}

void RestoreBreakHandling() {
  if (!breakState.installed) {
    return;
  }
  dos::setvect(kCtrlBreakInterrupt, breakState.savedCtrlBreak);
  CallBreakState(kSetBreakState, breakState.savedChecking);
  dos::setvect(kCtrlCInterrupt, breakState.savedCtrlC);
  breakState.installed = false;
}

}  // namespace saver
