/*
 * Checks int 16h, bioskey and the getch/kbhit pair over keys queued on the fake host. A service
 * call takes the queued keys in, and the BIOS reads give the scan code in the high byte and the
 * character in the low one. An empty poll moves the host's clock by 1 ms, and a read without a key
 * waits on that same clock.
 */
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/platform/dos/dos_fixture.h"

namespace dos {
namespace {

constexpr uint16_t kZeroFlag = 0x40;
constexpr uint8_t kA = 0x1E, kF1 = 0x3B, kUp = 0x48, kEnter = 0x1C, kLeftShift = 0x2A, kCtrl = 0x1D;

class KeyboardServiceTest : public testing::DosTest {};

TEST_F(KeyboardServiceTest, FunctionOneSetsZeroWhenEmptyAndKeepsAWaitingKey) {
  EXPECT_TRUE(Call(0x16, 0x0100).x.flags & kZeroFlag);
  EXPECT_EQ(host_.NowMs(), 1u) << "an empty query lets the host's clock move";
  QueueKey(kA);
  // Asked twice, since a query must leave the key waiting. 1E61h is scan code 1Eh over 'a', 61h.
  for (int i = 0; i < 2; ++i) {
    const REGS r = Call(0x16, 0x0100);
    EXPECT_FALSE(r.x.flags & kZeroFlag);
    EXPECT_EQ(r.x.ax, 0x1E61);
  }
  EXPECT_EQ(Call(0x16, 0x0000).x.ax, 0x1E61);
  EXPECT_TRUE(Call(0x16, 0x1100).x.flags & kZeroFlag);
}

TEST_F(KeyboardServiceTest, EnhancedAndStandardReadsOfAGreyArrow) {
  QueueKey(kUp, true);
  QueueKey(kUp, true);
  // Function 10h keeps the E0h mark of a grey key; function 00h turns it into 0.
  EXPECT_EQ(Call(0x16, 0x1000).x.ax, 0x48E0);
  EXPECT_EQ(Call(0x16, 0x0000).x.ax, 0x4800);
}

TEST_F(KeyboardServiceTest, ShiftStateFunctions) {
  host_.Queue([](host::InputSink& sink) {
    sink.KeyDown(kLeftShift, false);
    // The extended Ctrl is the right one. Left Shift (02h) and Ctrl (04h) make AL 06h, and right
    // Ctrl adds 04h in AH for function 12h.
    sink.KeyDown(kCtrl, true);
  });
  EXPECT_EQ(Call(0x16, 0x0200).x.ax, 0x0206) << "AL only; AH keeps the function number";
  EXPECT_EQ(Call(0x16, 0x1200).x.ax, 0x0406);
  EXPECT_EQ(bioskey(0x02), 0x06);
  EXPECT_EQ(bioskey(0x12), 0x0406);
}

TEST_F(KeyboardServiceTest, BioskeyPollsAndReads) {
  EXPECT_EQ(bioskey(0x01), 0);
  EXPECT_EQ(bioskey(0x11), 0);
  EXPECT_EQ(host_.NowMs(), 2u);
  QueueKey(kF1);
  EXPECT_EQ(bioskey(0x11), 0x3B00);
  EXPECT_EQ(bioskey(0x10), 0x3B00);
}

TEST_F(KeyboardServiceTest, GetchGivesExtendedKeysAsZeroThenTheScanCode) {
  QueueKey(kA);
  QueueKey(kUp, true);
  QueueKey(kEnter, true);  // keypad Enter: E00Dh is a character, not an extended key
  QueueKey(kF1);
  EXPECT_EQ(kbhit(), 1);
  // Four keys give six results, since the arrow and F1 take two reads each.
  const int kExpected[] = {'a', 0, 0x48, '\r', 0, 0x3B};
  for (const int expected : kExpected) {
    EXPECT_EQ(getch(), expected);
  }
  EXPECT_EQ(kbhit(), 0);
}

TEST_F(KeyboardServiceTest, KbhitCountsTheSecondHalfOfAnExtendedKey) {
  QueueKey(kUp, true);
  EXPECT_EQ(getch(), 0);
  // The host has nothing more to send, but 48h is still held back from the first getch.
  EXPECT_EQ(kbhit(), 1);
  EXPECT_EQ(getch(), 0x48);
}

// A host whose key comes only after 30 ms on its clock.
class LateKeyHost : public pc::testing::FakeHost {
 public:
  // Presses the key at the first pump from 30 ms on; sent_ keeps later pumps from pressing it
  // again.
  void Pump(host::InputSink& sink) override {
    if (NowMs() >= 30 && !sent_) {
      sent_ = true;
      sink.KeyDown(kA, false);
    }
  }

 private:
  bool sent_ = false;
};

TEST_F(KeyboardServiceTest, ReadingWaitsOnTheHostClockForTheKey) {
  LateKeyHost late;
  pc::TheMachine().AttachHost(&late);
  EXPECT_EQ(getch(), 'a');
  EXPECT_GE(late.NowMs(), 30u);
  // Leaves room for one more 1 ms step, so a wait in coarse steps would fail.
  EXPECT_LE(late.NowMs(), 31u);
}

}  // namespace
}  // namespace dos
