// Break handling: Ctrl-Break and Ctrl-C are swallowed while installed, and
// both vectors and DOS's extended break checking come back as they were.
#include "saver/core/break_handling.h"

#include <gtest/gtest.h>

#include "platform/dos/dos.h"

namespace saver {
namespace {

constexpr int kCtrlBreak = 0x1B;
constexpr int kCtrlC = 0x23;

// Interrupt 21h function 33h: sub-function 0 gets, 1 sets the checking state.
uint8_t BreakChecking() {
  dos::REGS regs{};
  regs.h.ah = 0x33;
  regs.h.al = 0x00;
  dos::int86(0x21, &regs, &regs);
  return regs.h.dl;
}

void SetBreakChecking(uint8_t state) {
  dos::REGS regs{};
  regs.h.ah = 0x33;
  regs.h.al = 0x01;
  regs.h.dl = state;
  dos::int86(0x21, &regs, &regs);
}

TEST(BreakHandling, InstallSwallowsBreaksAndRestorePutsEverythingBack) {
  SetBreakChecking(1);
  const dos::InterruptHandler ctrlBreak = dos::getvect(kCtrlBreak);
  const dos::InterruptHandler ctrlC = dos::getvect(kCtrlC);

  InstallBreakHandling();
  EXPECT_NE(dos::getvect(kCtrlBreak), ctrlBreak);
  EXPECT_NE(dos::getvect(kCtrlC), ctrlC);
  EXPECT_EQ(BreakChecking(), 0);
  dos::getvect(kCtrlC)();  // DOS's own handler would end the program here
  dos::getvect(kCtrlBreak)();

  InstallBreakHandling();  // already installed: keeps the saved state
  RestoreBreakHandling();
  EXPECT_EQ(dos::getvect(kCtrlBreak), ctrlBreak);
  EXPECT_EQ(dos::getvect(kCtrlC), ctrlC);
  EXPECT_EQ(BreakChecking(), 1);

  SetBreakChecking(0);
  RestoreBreakHandling();  // not installed: changes nothing
  EXPECT_EQ(BreakChecking(), 0);
}

}  // namespace
}  // namespace saver
