// Interrupts 1Bh and 23h with DOS's own handlers, and DOS's break check.
#include <cstdio>

#include "platform/dos/dos.h"
#include "platform/dos/dos_kernel.h"
#include "platform/pc/machine.h"

namespace dos {

namespace {

constexpr int kCtrlBreakInterrupt = 0x1B;
constexpr int kCtrlCInterrupt = 0x23;
constexpr int kCtrlCExitCode = 255;

pc::DosKernelState& State() {
  return pc::TheMachine().dos_state();
}

// DOS's 1Bh handler only notes the break; DOS acts on it at its next check.
void DosCtrlBreakHandler() {
  State().break_seen = true;
}

// DOS's 23h handler: echo the break and end the program.
void DosCtrlCHandler() {
  std::fputs("^C\n", stdout);
  exit(kCtrlCExitCode);
}

InterruptHandler* Vector(int intno) {
  switch (intno) {
    case kCtrlBreakInterrupt:
      return &State().ctrl_break_vector;
    case kCtrlCInterrupt:
      return &State().ctrl_c_vector;
    default:
      return nullptr;
  }
}

void Raise(int intno) {
  getvect(intno)();
}

}  // namespace

InterruptHandler getvect(int intno) {
  const InterruptHandler* vector = Vector(intno);
  if (vector == nullptr) return nullptr;
  if (*vector != nullptr) return *vector;
  return intno == kCtrlBreakInterrupt ? DosCtrlBreakHandler : DosCtrlCHandler;
}

void setvect(int intno, InterruptHandler handler) {
  if (InterruptHandler* vector = Vector(intno)) *vector = handler;
}

namespace kernel {

void ServiceMachine() {
  pc::Machine& machine = pc::TheMachine();
  machine.Service();
  if (machine.TakeCtrlBreak()) Raise(kCtrlBreakInterrupt);
  if (machine.TakeCtrlC()) Raise(kCtrlCInterrupt);
}

void CheckForBreak() {
  if (!State().break_seen) return;
  State().break_seen = false;
  Raise(kCtrlCInterrupt);
}

}  // namespace kernel

}  // namespace dos
