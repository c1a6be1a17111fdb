/*
 * Tests the machine between its two sides. On one, a FakeHost supplies serial ports and queued
 * input and records the frames and refreshes it gets. On the other, DOS-style calls such as peek,
 * pokeb, inportb and outport see what a program would see. AttachHost joins the two, and Service
 * and ShowFrame move input and pictures across.
 */
#include "platform/pc/machine.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/pc/memory.h"
#include "platform/pc/ports.h"
#include "platform/pc/vga.h"
#include "tests/platform/pc/fake_host.h"

namespace pc {
namespace {

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(); }
  void TearDown() override { ResetMachine(); }  // let go of the test's host
};

TEST_F(MachineTest, ComPortTableListsThePortsTheHostHas) {
  const struct {
    std::set<int> present;
    uint16_t table[4];
  } kHosts[] = {
      {{}, {0, 0, 0, 0}},
      {{1}, {0x3F8, 0, 0, 0}},
      {{1, 2}, {0x3F8, 0x2F8, 0, 0}},
      {{2, 4}, {0, 0x2F8, 0, 0x2E8}},
      {{1, 2, 3, 4}, {0x3F8, 0x2F8, 0x3E8, 0x2E8}},
  };
  for (const auto& h : kHosts) {
    testing::FakeHost host(h.present);
    TheMachine().AttachHost(&host);
    for (uint16_t port = 0; port < 4; ++port) {
      // The words at 40:0 to 40:6 are the base addresses of COM1 to COM4. A port the host lacks
      // leaves 0 in its own slot and the later ones do not move up: ports 2 and 4 give 0, 2F8h, 0,
      // 2E8h.
      EXPECT_EQ(peek(0x40, static_cast<uint16_t>(2 * port)), h.table[port])
          << "COM" << port + 1 << " of " << h.present.size() << " ports";
    }
    TheMachine().AttachHost(nullptr);
  }
}

TEST_F(MachineTest, DetachingGoesBackToTheNullHostWithoutPorts) {
  testing::FakeHost host({1});
  TheMachine().AttachHost(&host);
  TheMachine().AttachHost(nullptr);
  EXPECT_NE(&TheMachine().host(), &host);
  EXPECT_EQ(peek(0x40, 0), 0);
  // 3FDh is COM1's line status register, which reads as an unanswered port once the host that had
  // COM1 is gone.
  EXPECT_EQ(inportb(0x3FD), 0xFF);
}

TEST_F(MachineTest, PowerOnStateReportsAnEnhancedKeyboard) {
  // Bit 4 of 40:96 tells programs that an enhanced keyboard is installed; 40:17 holds the shift
  // flags, with no key down yet.
  EXPECT_EQ(peekb(0x40, 0x96) & 0x10, 0x10);
  EXPECT_EQ(peekb(0x40, 0x17), 0);
}

TEST_F(MachineTest, UnansweredPortsReadFFh) {
  for (const uint16_t port : {0x61, 0x378, 0x3DA, 0x3F8, 0x3FD}) {
    EXPECT_EQ(inportb(port), 0xFF) << std::hex << port;
  }
}

TEST_F(MachineTest, WordOutputSelectsARegisterAndWritesIt) {
  // The low byte goes to the port and the high byte to the next one, so 0502h at 3C4h selects
  // register 2 and writes 05h to it. Clearing the bit mask first makes sure the FFh read back
  // comes from the second write.
  outport(0x3CE, 0x0008);  // bit mask 00h
  outport(0x3CE, 0xFF08);
  EXPECT_EQ(TheMachine().vga().GraphicsRegisterValue(kBitMask), 0xFF);
  outport(0x3C4, 0x0502);
  EXPECT_EQ(TheMachine().vga().SequencerRegisterValue(kMapMask), 0x05);
  EXPECT_EQ(inportb(0x3C4), 0x02);
  EXPECT_EQ(inportb(0x3C5), 0x05);
  outportb(0x3CE, 0x05);
  outportb(0x3CF, 0x02);
  EXPECT_EQ(inportb(0x3CF), 0x02);
  // Word outputs that do not start at an index port still go byte by byte.
  outport(0x3CD, 0x0300);  // nothing at 3CDh; 3CEh selects data rotate
  EXPECT_EQ(inportb(0x3CE), 0x03);
  // Depends on the word output before it, which left data rotate selected: 18h lands in 3CFh as
  // that register's value.
  outport(0x3CF, 0x0018);  // XOR; nothing at 3D0h
  EXPECT_EQ(TheMachine().vga().GraphicsRegisterValue(kDataRotate), 0x18);
}

TEST_F(MachineTest, ServiceRefreshesOnlyAWindowedHostAndOnlyAfterTheShownPageChanged) {
  testing::FakeHost host;
  TheMachine().AttachHost(&host);
  pokeb(0xA000, 100, 0xFF);
  TheMachine().Service();
  EXPECT_EQ(host.refreshes, 0) << "a host without a window";
  // The earlier write is still pending, since a Service without a window does not use it up. The
  // first Service now refreshes for it, and the second finds nothing new.
  host.wants_refresh = true;
  TheMachine().Service();
  TheMachine().Service();
  EXPECT_EQ(host.refreshes, 1);
  pokeb(0xA800, 100, 0xFF);  // the hidden page
  TheMachine().Service();
  EXPECT_EQ(host.refreshes, 1);
}

TEST_F(MachineTest, ShowFrameScansOutTheShownPage) {
  testing::FakeHost host;
  TheMachine().AttachHost(&host);
  // Each bit of the byte is one pixel, the leftmost in bit 7. Set in all four planes, it gives
  // 1111b, colour 15, and pixel 1 stays 0.
  pokeb(0xA000, 0, 0x80);  // all planes enabled: pixel 0 becomes colour 15
  TheMachine().ShowFrame();
  EXPECT_EQ(host.frames_shown, 1);
  EXPECT_EQ(host.last_picture.pixels[0], 15);
  EXPECT_EQ(host.last_picture.pixels[1], 0);
}

// A scan-out costs about as much as drawing a frame: a host that only
// counts frames must still hear of each one, without the picture.
TEST_F(MachineTest, ShowFrameScansOutOnlyForAHostThatWantsThePicture) {
  testing::FakeHost host;
  host.wants_pictures = false;
  TheMachine().AttachHost(&host);
  pokeb(0xA000, 0, 0x80);
  TheMachine().ShowFrame();
  EXPECT_EQ(host.frames_shown, 1);
  // Scanning out clears this mark, so finding it set proves the scan was skipped and leaves the
  // write for the second ShowFrame.
  EXPECT_TRUE(TheMachine().vga().ShownPageWritten()) << "the page was not scanned out";
  host.wants_pictures = true;
  TheMachine().ShowFrame();
  EXPECT_EQ(host.frames_shown, 2);
  EXPECT_FALSE(TheMachine().vga().ShownPageWritten());
  EXPECT_EQ(host.last_picture.pixels[0], 15);
}

TEST_F(MachineTest, ServiceDeliversTheHostsInput) {
  testing::FakeHost host({1});
  TheMachine().AttachHost(&host);
  const uint8_t bytes[] = {0x55};
  host.Queue([](host::InputSink& sink) { sink.KeyDown(0x1C, false); });
  host.Queue([&bytes](host::InputSink& sink) { sink.SerialBytes(1, bytes, 1); });
  host.Queue([](host::InputSink& sink) { sink.CtrlBreak(); });
  // The queued calls run only now, in the order queued.
  TheMachine().Service();
  EXPECT_EQ(inportb(0x60), 0x1C);
  EXPECT_EQ(inportb(0x3F8), 0x55);
  EXPECT_TRUE(TheMachine().TakeCtrlBreak());
  EXPECT_FALSE(TheMachine().TakeCtrlBreak());
  // Bit 7 of 40:71 is the BIOS's own break flag; taking the break from the machine leaves it set.
  EXPECT_EQ(peekb(0x40, 0x71) & 0x80, 0x80);
}

}  // namespace
}  // namespace pc
