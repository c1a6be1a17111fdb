/*
 * Checks which device answers at a segment:offset address by writing on one side and reading on
 * the other: pokes and peeks go through the memory map, while PlaneByte and the BIOS data area's
 * Read and Write look at the device directly. Each test starts from a reset machine, and the
 * expected plane bytes rely on the card's registers as the reset leaves them.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/pc/bios_data_area.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/vga.h"

namespace pc {
namespace {

class MemoryMapTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(); }
  // Looked up on each call, so no reference is kept across a ResetMachine in the middle of a test.
  Vga& vga() { return TheMachine().vga(); }
  BiosDataArea& bios() { return TheMachine().bios_data(); }
};

TEST_F(MemoryMapTest, PageOneAtA800ReachesPlaneOffset8000) {
  pokeb(0xA800, 0x0000, 0x5A);
  for (int plane = 0; plane < 4; ++plane) EXPECT_EQ(vga().PlaneByte(plane, 0x8000), 0x5A);
  EXPECT_EQ(vga().PlaneByte(0, 0x0000), 0x00);
  // Other segment:offset pairs for the same linear address meet the same byte.
  EXPECT_EQ(peekb(0xA000, 0x8000), 0x5A);
  // A7FF0h + 10h = A8000h, the address poked above.
  EXPECT_EQ(peekb(0xA7FF, 0x0010), 0x5A);
}

TEST_F(MemoryMapTest, VideoWindowEndsAtAFFFF) {
  pokeb(0xA000, 0xFFFF, 0x77);
  EXPECT_EQ(vga().PlaneByte(0, 0xFFFF), 0x77);
  pokeb(0xB000, 0x0000, 0x11);  // the first byte past the window is nobody's
  EXPECT_EQ(peekb(0xB000, 0x0000), 0xFF);
  // A write that wrapped round from B0000h would have shown up here, at plane offset 0.
  EXPECT_EQ(vga().PlaneByte(0, 0x0000), 0x00);
}

TEST_F(MemoryMapTest, BiosDataAreaAnswersAt0040) {
  bios().Write(0x96, 0x10);
  EXPECT_EQ(peekb(0x0040, 0x0096), 0x10);
  EXPECT_EQ(peekb(0x0000, 0x0496), 0x10);
  poke(0x0040, 0x0002, 0x02F8);  // COM2's table entry, little-endian
  EXPECT_EQ(bios().Read(0x02), 0xF8);
  EXPECT_EQ(bios().Read(0x03), 0x02);
  EXPECT_EQ(peek(0x0040, 0x0002), 0x02F8);
}

TEST_F(MemoryMapTest, AddressesWrapAtOneMegabyte) {
  // FFFF:0410 is linear 10400h, which the 8086's 20 address lines see as 00400h.
  pokeb(0xFFFF, 0x0410, 0x42);
  EXPECT_EQ(bios().Read(0x00), 0x42);
}

TEST_F(MemoryMapTest, UnmappedMemoryReadsFFAndIgnoresWrites) {
  // 003F:0000 (3F0h) and 0050:0000 (500h) lie on either side of the BIOS data area; 9FFF:0000 is
  // 16 bytes below the video window, so the word read stays outside it too.
  const uint16_t segments[] = {0x0000, 0x003F, 0x0050, 0x1000, 0x9FFF, 0xB800, 0xF000};
  for (uint16_t segment : segments) {
    pokeb(segment, 0x0000, 0x00);
    EXPECT_EQ(peekb(segment, 0x0000), 0xFF) << std::hex << segment;
    EXPECT_EQ(peek(segment, 0x0000), 0xFFFF) << std::hex << segment;
  }
}

TEST_F(MemoryMapTest, XchgbIsALatchedReadModifyWrite) {
  pokeb(0xA000, 100, 0xF0);
  vga().WriteGraphicsIndex(kEnableSetReset);
  vga().WriteGraphicsData(0x0F);
  vga().WriteGraphicsIndex(kSetReset);
  vga().WriteGraphicsData(0x05);
  vga().WriteGraphicsIndex(kBitMask);
  vga().WriteGraphicsData(0x0C);
  // With set/reset enabled on all four planes the CPU byte 00h has no effect. The read half fills
  // the latches, which supply the bits outside the mask: plane 0 gets (FFh & 0Ch) | (F0h & F3h) =
  // FCh.
  EXPECT_EQ(xchgb(0xA000, 100, 0x00), 0xF0);
  // Colour 5 (planes 0 and 2) inside mask 0Ch, the latched F0h outside it.
  EXPECT_EQ(vga().PlaneByte(0, 100), 0xFC);
  EXPECT_EQ(vga().PlaneByte(1, 100), 0xF0);
  EXPECT_EQ(vga().PlaneByte(2, 100), 0xFC);
  EXPECT_EQ(vga().PlaneByte(3, 100), 0xF0);
}

TEST_F(MemoryMapTest, WordsInVideoMemoryAreLittleEndian) {
  poke(0xA000, 10, 0x1234);
  EXPECT_EQ(vga().PlaneByte(0, 10), 0x34);
  EXPECT_EQ(vga().PlaneByte(0, 11), 0x12);
  EXPECT_EQ(peek(0xA000, 10), 0x1234);
}

TEST_F(MemoryMapTest, AResetMachineIsReachedThroughTheSameAddresses) {
  pokeb(0xA000, 0, 0x99);
  ResetMachine();
  pokeb(0xA000, 1, 0x33);
  EXPECT_EQ(vga().PlaneByte(0, 1), 0x33);
  // Offset 0 held 99h before the reset, so 00h shows that the planes were cleared.
  EXPECT_EQ(peekb(0xA000, 0), 0x00);
}

}  // namespace
}  // namespace pc
