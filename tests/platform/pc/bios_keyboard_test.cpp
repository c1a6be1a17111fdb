/*
 * Drives the emulated keyboard through the machine's KeyDown and KeyUp and checks what a program
 * would see of it: key words, shift flags, port 60h, and the buffer's head and tail in the BIOS
 * data. In most key words the high byte is the scan code and the low byte the character, so 1E61h
 * is a. The machine is one shared object, so the fixture resets it before each test.
 */
#include "platform/pc/bios_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/ports.h"

namespace pc {
namespace {

constexpr uint8_t kA = 0x1E, kB = 0x30, kF1 = 0x3B, kF11 = 0x57, kUp = 0x48;
constexpr uint8_t kLeftShift = 0x2A, kRightShift = 0x36, kCtrl = 0x1D, kAlt = 0x38;

class BiosKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(); }

  BiosKeyboard& keyboard() { return TheMachine().keyboard(); }
  void Press(uint8_t scan, bool extended = false) {
    TheMachine().KeyDown(scan, extended);
    TheMachine().KeyUp(scan, extended);
  }
  // Takes a point in time, not a delay. It must not lie before the host's present time, or the
  // unsigned subtraction wraps to a huge sleep. Service then lets the machine catch up with the
  // repeats due by that time.
  void AdvanceTo(uint64_t ms) {
    TheMachine().host().SleepMs(static_cast<uint32_t>(ms - TheMachine().host().NowMs()));
    TheMachine().Service();
  }
  std::vector<uint16_t> TakeAll(bool enhanced = true) {
    std::vector<uint16_t> words;
    while (const std::optional<uint16_t> word = keyboard().TakeKey(enhanced))
      words.push_back(*word);
    return words;
  }
};

TEST_F(BiosKeyboardTest, BufferHoldsFifteenKeysAndRefusesTheSixteenth) {
  const uint8_t kSixteenKeys[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                  0x18, 0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23};
  // In the PC BIOS's ring of sixteen words, equal head and tail mean empty, so one slot has to
  // stay unused and only fifteen keys fit.
  for (const uint8_t scan : kSixteenKeys) Press(scan);
  const std::vector<uint16_t> words = TakeAll();
  ASSERT_EQ(words.size(), 15u);
  EXPECT_EQ(words.front(), 0x1071);  // q, the first typed
  EXPECT_EQ(words.back(), 0x2267);   // g, the fifteenth; h was refused
  Press(kA);                         // room again once read
  EXPECT_EQ(keyboard().TakeKey(true), 0x1E61);
}

TEST_F(BiosKeyboardTest, PeekingLeavesTheKeyWaiting) {
  Press(kA);
  EXPECT_EQ(keyboard().PeekKey(true), 0x1E61);
  EXPECT_EQ(keyboard().PeekKey(false), 0x1E61);
  EXPECT_EQ(keyboard().TakeKey(true), 0x1E61);
  EXPECT_EQ(keyboard().PeekKey(true), std::nullopt);
}

TEST_F(BiosKeyboardTest, StandardFunctionsDropKeysTheOldKeyboardLacked) {
  Press(kF11);
  Press(kUp, true);
  EXPECT_EQ(keyboard().PeekKey(false), 0x4800);  // F11 dropped, the grey arrow's E0h removed
  // An enhanced read would have returned F11 as 8500h. That only Up is left shows the standard
  // peek removed F11, while Up's own word kept its E0h.
  EXPECT_EQ(TakeAll(true), std::vector<uint16_t>{0x48E0});
}

TEST_F(BiosKeyboardTest, ShiftFlagsFollowMakeAndBreakCodes) {
  const struct {
    uint8_t scan;
    bool extended;
    uint8_t flags;            // function 02h
    uint16_t extended_flags;  // function 12h
  } kShiftKeys[] = {
      {kRightShift, false, 0x01, 0x0001}, {kLeftShift, false, 0x02, 0x0002},
      {kCtrl, false, 0x04, 0x0104},       {kCtrl, true, 0x04, 0x0404},
      {kAlt, false, 0x08, 0x0208},        {kAlt, true, 0x08, 0x0808},
  };
  // The low byte of the extended flags equals function 02h's flags, and the high byte tells left
  // from right: 0104h is the left Ctrl, 0404h the right. Each key is released before the next, so
  // flags do not add up.
  for (const auto& key : kShiftKeys) {
    TheMachine().KeyDown(key.scan, key.extended);
    EXPECT_EQ(keyboard().ShiftFlags(), key.flags) << std::hex << int(key.scan);
    EXPECT_EQ(keyboard().ExtendedShiftFlags(), key.extended_flags) << std::hex << int(key.scan);
    TheMachine().KeyUp(key.scan, key.extended);
    EXPECT_EQ(keyboard().ExtendedShiftFlags(), 0);
  }
  EXPECT_EQ(keyboard().PeekKey(true), std::nullopt);  // shift keys store no word
}

TEST_F(BiosKeyboardTest, CtrlStaysDownWhileEitherCtrlKeyIs) {
  TheMachine().KeyDown(kCtrl, false);
  TheMachine().KeyDown(kCtrl, true);
  TheMachine().KeyUp(kCtrl, false);
  EXPECT_EQ(keyboard().ShiftFlags(), 0x04);
  TheMachine().KeyUp(kCtrl, true);
  EXPECT_EQ(keyboard().ShiftFlags(), 0x00);
}

TEST_F(BiosKeyboardTest, AltWinsOverCtrlAndCtrlOverShift) {
  // No modifier is released, so they pile up. Shift makes a into 41h, A; with Ctrl added, F1 gives
  // 5E00h and not Shift's 5400h; with Alt added, a gives 1E00h.
  TheMachine().KeyDown(kLeftShift, false);
  Press(kA);
  TheMachine().KeyDown(kCtrl, false);
  Press(kF1);
  TheMachine().KeyDown(kAlt, false);
  Press(kA);
  EXPECT_EQ(TakeAll(), (std::vector<uint16_t>{0x1E41, 0x5E00, 0x1E00}));
}

TEST_F(BiosKeyboardTest, Port60HoldsTheLastMakeOrBreakCode) {
  const struct {
    bool down;
    uint8_t scan;
    bool extended;
    uint8_t port;
  } kCodes[] = {
      {true, kA, false, 0x1E},  {false, kA, false, 0x9E},        {true, kUp, true, 0x48},
      {false, kUp, true, 0xC8}, {true, kLeftShift, false, 0x2A}, {false, kLeftShift, false, 0xAA},
  };
  // A break code is the make code with bit 7 set, so 1Eh becomes 9Eh. The E0h prefix does not show
  // at the port: Up reads as plain 48h, then C8h.
  for (const auto& code : kCodes) {
    if (code.down) {
      TheMachine().KeyDown(code.scan, code.extended);
    } else {
      TheMachine().KeyUp(code.scan, code.extended);
    }
    EXPECT_EQ(inportb(0x60), code.port);
    EXPECT_EQ(inportb(0x60), code.port) << "reading takes nothing away";
  }
  EXPECT_EQ(TakeAll().size(), 2u);  // a and Up are still in the buffer
}

TEST_F(BiosKeyboardTest, HeldKeyRepeatsAfterHalfASecondThenElevenTimesASecond) {
  TheMachine().KeyDown(kA, false);  // at 0 ms
  const struct {
    uint64_t ms;
    size_t keys;  // words in the buffer by then
  } kTimeline[] = {{499, 1}, {500, 2}, {591, 2}, {592, 3}, {683, 3}, {684, 4}, {1409, 11}};
  // The press stores one word, 500 ms adds a second, and more follow about 92 ms apart, at 592 and
  // 684 ms. By 1409 ms nine have come after the one at 500, which makes 1 + 1 + 9 = 11.
  for (const auto& point : kTimeline) {
    AdvanceTo(point.ms);
    const size_t head = TheMachine().bios_data().ReadWord(kKeyBufferHead);
    const size_t tail = TheMachine().bios_data().ReadWord(kKeyBufferTail);
    // Head and tail are byte offsets and a word takes two bytes. The plain difference holds only
    // while the tail has not wrapped round behind the head.
    EXPECT_EQ((tail - head) / 2, point.keys) << point.ms << " ms";
  }
  TheMachine().KeyUp(kA, false);
  AdvanceTo(5000);
  EXPECT_EQ(TakeAll().size(), 11u);
}

TEST_F(BiosKeyboardTest, OnlyTheLastPressedKeyRepeats) {
  TheMachine().KeyDown(kA, false);
  TheMachine().KeyDown(kA, false);  // a host's own repeat of a held key: ignored
  Press(kB);                        // b takes over the repeat, then is released
  AdvanceTo(2000);
  // a is held down throughout, yet the repeat does not go back to it once b is up.
  EXPECT_EQ(TakeAll(), (std::vector<uint16_t>{0x1E61, 0x3062}));
}

TEST_F(BiosKeyboardTest, RepeatsSendTheMakeCodeAgain) {
  TheMachine().KeyDown(kUp, true);
  TheMachine().KeyUp(kA, false);  // a stray break code; Up keeps repeating
  EXPECT_EQ(inportb(0x60), 0x9E);
  AdvanceTo(500);
  EXPECT_EQ(inportb(0x60), 0x48);
}

TEST_F(BiosKeyboardTest, LongHoldFillsTheBufferAndNoMore) {
  TheMachine().KeyDown(kA, false);
  // At about 92 ms each, an hour makes some 39,000 repeats due in a single Service call.
  AdvanceTo(3'600'000);
  EXPECT_EQ(TakeAll().size(), 15u);
}

}  // namespace
}  // namespace pc
