// delay, time, the speaker and the mouse driver, as the program reaches them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/pc/null_host.h"
#include "tests/platform/dos/dos_fixture.h"

namespace dos {
namespace {

class MachineServicesTest : public testing::DosTest {
 protected:
  // Only queues the event; a test must call Pump before the mouse driver can report it.
  void QueueMouse(int x, int y) {
    host_.Queue([=](host::InputSink& sink) { sink.MouseMoved(x, y); });
  }
  void QueueButton(host::MouseButton button, bool down) {
    host_.Queue([=](host::InputSink& sink) { sink.MouseButtonChanged(button, down); });
  }
  // The host's input arrives at the next DOS call.
  static void Pump() { delay(0); }
};

TEST_F(MachineServicesTest, DelayWaitsOnTheHostClockAndTakesTheHostsInput) {
  QueueKey(0x1E);
  delay(250);
  EXPECT_EQ(host_.NowMs(), 250u);
  EXPECT_EQ(clock_ms(), 250u);
  // The port shows the last scan code, here the release: 1Eh with bit 7 set is 9Eh. This proves
  // that delay itself took the input.
  EXPECT_EQ(inportb(0x60), 0x9E);
}

TEST_F(MachineServicesTest, TimeIsTheHostsCalendar) {
  long stored = 0;
  EXPECT_EQ(time(&stored), pc::NullHost::kEpochSeconds);
  EXPECT_EQ(stored, pc::NullHost::kEpochSeconds);
  delay(2500);
  // 2500 ms count as 2 whole seconds; the half is dropped.
  EXPECT_EQ(time(nullptr), pc::NullHost::kEpochSeconds + 2);
}

TEST_F(MachineServicesTest, SpeakerTellsTheHostOnlyChanges) {
  sound(440);
  sound(440);
  sound(880);
  nosound();
  nosound();
  // The repeated 440 and the second nosound leave no entry; silence is reported as tone 0.
  EXPECT_EQ(host_.tones, (std::vector<uint32_t>{440, 880, 0}));
}

TEST_F(MachineServicesTest, MouseResetReportsADriverWithTwoButtons) {
  const REGS r = Call(0x33, 0x0000);
  EXPECT_EQ(r.x.ax, 0xFFFF);
  EXPECT_EQ(r.x.bx, 2);
}

TEST_F(MachineServicesTest, MousePositionAndButtonsInScreenCoordinates) {
  QueueMouse(100, 50);
  QueueButton(host::MouseButton::kRight, true);
  Pump();
  REGS r = Call(0x33, 0x0003);
  // BX is a bit mask, left button 1 and right button 2.
  EXPECT_EQ(r.x.bx, 2);
  EXPECT_EQ(r.x.cx, 100);
  EXPECT_EQ(r.x.dx, 50);
  // Both coordinates lie off the screen and are held to its edges: 700 becomes 639, and -5 becomes
  // 0.
  QueueMouse(700, -5);
  Pump();
  r = Call(0x33, 0x0003);
  EXPECT_EQ(r.x.cx, 639);
  EXPECT_EQ(r.x.dx, 0);
}

TEST_F(MachineServicesTest, PressInformationCountsPressesSinceTheLastCall) {
  QueueMouse(100, 50);
  QueueButton(host::MouseButton::kLeft, true);
  QueueButton(host::MouseButton::kLeft, false);
  QueueMouse(200, 60);
  QueueButton(host::MouseButton::kLeft, true);
  // A move after the last press, which must not change the position reported for that press.
  QueueMouse(300, 70);
  Pump();
  // BX selects the button on entry, 0 left or 1 right, and returns its press count.
  REGS r = Call(0x33, 0x0005, 0);
  EXPECT_EQ(r.x.ax, 1) << "the left button is down now";
  EXPECT_EQ(r.x.bx, 2);
  EXPECT_EQ(r.x.cx, 200) << "where it was last pressed";
  EXPECT_EQ(r.x.dx, 60);
  // Reading clears the count but not the button state, so AX stays 1 below.
  r = Call(0x33, 0x0005, 0);
  EXPECT_EQ(r.x.bx, 0) << "the count starts again";
  EXPECT_EQ(r.x.ax, 1);
  EXPECT_EQ(Call(0x33, 0x0005, 1).x.bx, 0) << "the right button was never pressed";
}

TEST_F(MachineServicesTest, MouseResetForgetsCountedPresses) {
  QueueButton(host::MouseButton::kLeft, true);
  Pump();
  // The press is counted but not yet read, so only the reset can have cleared it.
  Call(0x33, 0x0000);
  EXPECT_EQ(Call(0x33, 0x0005, 0).x.bx, 0);
}

TEST_F(MachineServicesTest, UnknownInterruptsLeaveTheRegisters) {
  REGS in{};
  in.x.ax = 0x1234;
  in.x.si = 0x5678;
  // Left unset on purpose of the comparison: the bytes can match only if int86 fills the whole
  // structure, flags included.
  REGS out;
  EXPECT_EQ(int86(0x10, &in, &out), 0x1234);
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
}

}  // namespace
}  // namespace dos
