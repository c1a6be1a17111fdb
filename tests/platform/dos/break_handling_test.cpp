/*
 * Follows Ctrl-Break and Ctrl-C from the fake host to the interrupt handlers. A test queues the
 * event, the next service call takes it in, and counting handlers set with setvect show whether
 * vector 1Bh or 23h was reached. The counters are globals because a handler takes no arguments, so
 * SetUp clears them for each test. Where DOS's own handlers stay in place the process exits, and
 * those cases run in a death test's child.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/dos/dos.h"
#include "tests/platform/dos/dos_fixture.h"

namespace dos {
namespace {

int ctrl_break_calls = 0;
int ctrl_c_calls = 0;
void CountCtrlBreak() {
  ++ctrl_break_calls;
}
void CountCtrlC() {
  ++ctrl_c_calls;
}

class BreakHandlingTest : public testing::DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    ctrl_break_calls = ctrl_c_calls = 0;
  }
  void QueueCtrlBreak() {
    host_.Queue([](host::InputSink& sink) { sink.CtrlBreak(); });
  }
  void QueueCtrlC() {
    host_.Queue([](host::InputSink& sink) { sink.CtrlC(); });
  }
  // AL = 01h of function 33h sets the state from DL; the 0 only fills BX on the way to DX.
  static void SetBreakChecking(bool on) { Call(0x21, 0x3301, 0, on ? 1 : 0); }
};

TEST_F(BreakHandlingTest, CtrlBreakAndCtrlCReachTheInstalledHandlers) {
  setvect(0x1B, CountCtrlBreak);
  setvect(0x23, CountCtrlC);
  EXPECT_EQ(getvect(0x1B), CountCtrlBreak);
  QueueCtrlBreak();
  bioskey(0x11);
  EXPECT_EQ(ctrl_break_calls, 1);
  QueueCtrlC();
  bioskey(0x11);
  EXPECT_EQ(ctrl_c_calls, 1);
  // Ctrl-C goes to 23h alone, so the 1Bh count keeps its earlier 1.
  EXPECT_EQ(ctrl_break_calls, 1);
}

TEST_F(BreakHandlingTest, DosDeliversANotedBreakAtItsNextCheck) {
  setvect(0x23, CountCtrlC);  // DOS's own 1Bh handler stays
  QueueCtrlBreak();
  bioskey(0x11);
  EXPECT_EQ(ctrl_c_calls, 0) << "the BIOS keyboard service is no DOS call";
  delay(1);
  EXPECT_EQ(ctrl_c_calls, 0) << "delay checks only with the extended checking on";
  kbhit();
  EXPECT_EQ(ctrl_c_calls, 1) << "console input always checks";
  // The first kbhit used up the noted break; a second must not deliver it again.
  kbhit();
  EXPECT_EQ(ctrl_c_calls, 1);

  SetBreakChecking(true);
  QueueCtrlBreak();
  // The same delay(1) that passed over the break above now takes it in and delivers it within one
  // call.
  delay(1);
  EXPECT_EQ(ctrl_c_calls, 2);
}

TEST_F(BreakHandlingTest, SavedVectorsRestoreDosHandlers) {
  const InterruptHandler dos_ctrl_break = getvect(0x1B);
  const InterruptHandler dos_ctrl_c = getvect(0x23);
  ASSERT_NE(dos_ctrl_break, nullptr);
  ASSERT_NE(dos_ctrl_c, nullptr);
  setvect(0x1B, CountCtrlBreak);
  setvect(0x23, CountCtrlC);
  setvect(0x1B, dos_ctrl_break);
  setvect(0x23, dos_ctrl_c);
  EXPECT_EQ(getvect(0x1B), dos_ctrl_break);
  EXPECT_EQ(getvect(0x23), dos_ctrl_c);
  EXPECT_EQ(getvect(0x10), nullptr) << "no other vector is kept";
}

TEST_F(BreakHandlingTest, Function33GetsSetsAndExchangesTheExtendedChecking) {
  EXPECT_EQ(Call(0x21, 0x3300).h.dl, 0) << "DOS starts with BREAK OFF";
  Call(0x21, 0x3301, 0, 1);
  EXPECT_EQ(Call(0x21, 0x3300).h.dl, 1);
  // The exchange stores DL = 0 and hands back the former 1; the read after it shows that the 0
  // took effect.
  const REGS exchanged = Call(0x21, 0x3302, 0, 0);
  EXPECT_EQ(exchanged.h.dl, 1) << "the old state comes back";
  EXPECT_EQ(Call(0x21, 0x3300).h.dl, 0);
  EXPECT_EQ(Call(0x21, 0x3307).h.al, 0xFF);
}

TEST_F(BreakHandlingTest, DosCtrlCHandlerEndsTheProgramWithCode255) {
  QueueCtrlC();
  EXPECT_EXIT(bioskey(0x11), ::testing::ExitedWithCode(255), "");
}

TEST_F(BreakHandlingTest, CtrlBreakWithDosHandlersEndsTheProgramAtTheNextCheck) {
  // The first call only notes the break and returns. The check in kbhit then reaches DOS's 23h
  // handler, which exits with 255.
  QueueCtrlBreak();
  bioskey(0x11);
  EXPECT_EXIT(kbhit(), ::testing::ExitedWithCode(255), "");
}

// A host that says when it is shut down.
class LoudHost : public pc::testing::FakeHost {
 public:
  // Writes to stderr because that is the output EXPECT_EXIT compares.
  bool Shutdown() override {
    std::fputs("shutdown\n", stderr);
    return true;
  }
};

void First() {
  std::fputs("first\n", stderr);
}
void Second() {
  std::fputs("second\n", stderr);
}

TEST_F(BreakHandlingTest, ExitRunsExitFunctionsLastFirstThenShutsTheHostDown) {
  LoudHost loud;
  pc::TheMachine().AttachHost(&loud);
  // The text fixes the order: exit functions in reverse of their registration, then the host, so
  // they still run with the host up.
  EXPECT_EXIT(
      {
        atexit(First);
        atexit(Second);
        exit(3);
      },
      ::testing::ExitedWithCode(3), "second\nfirst\nshutdown\n");
}

}  // namespace
}  // namespace dos
