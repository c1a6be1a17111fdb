#include "platform/pc/vga_write_modes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pc {
namespace {

TEST(VgaWriteModes, ExpandPlaneBitsWidensBitsZeroToThree) {
  EXPECT_EQ(ExpandPlaneBits(0x0), 0x00000000u);
  EXPECT_EQ(ExpandPlaneBits(0x1), 0x000000FFu);
  EXPECT_EQ(ExpandPlaneBits(0x6), 0x00FFFF00u);
  EXPECT_EQ(ExpandPlaneBits(0xF), 0xFFFFFFFFu);
  EXPECT_EQ(ExpandPlaneBits(0xFA), 0xFF00FF00u);  // bits 4-7 belong to no plane
}

TEST(VgaWriteModes, RotateRightTurnsLowBitsIntoTheTop) {
  struct Case {
    uint8_t value, count, expected;
  };
  const Case cases[] = {
      {0xAB, 0, 0xAB}, {0x81, 1, 0xC0}, {0x01, 3, 0x20}, {0x01, 7, 0x02}, {0x0F, 4, 0xF0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RotateRight(c.value, c.count), c.expected) << int(c.value) << " >> " << int(c.count);
  }
}

TEST(VgaWriteModes, RasterOpsCombineSourceWithLatches) {
  const uint32_t source = 0xF0F0FF00u, latches = 0xCCAA0F0Fu;
  EXPECT_EQ(ApplyRasterOp(RasterOp::kReplace, source, latches), 0xF0F0FF00u);
  EXPECT_EQ(ApplyRasterOp(RasterOp::kAnd, source, latches), 0xC0A00F00u);
  EXPECT_EQ(ApplyRasterOp(RasterOp::kOr, source, latches), 0xFCFAFF0Fu);
  EXPECT_EQ(ApplyRasterOp(RasterOp::kXor, source, latches), 0x3C5AF00Fu);
}

// Latches as plane bytes: plane 0 = 0x11, plane 1 = 0x22, plane 2 = 0x44, plane 3 = 0x88.
constexpr uint32_t kLatches = 0x88442211u;

TEST(VgaWriteModes, Mode0SetResetOnAllPlanesPaintsOnlyMaskedPixels) {
  WriteState s;
  s.set_reset = ExpandPlaneBits(0x6);  // colour 6: planes 1 and 2
  s.enable_set_reset = ExpandPlaneBits(0xF);
  s.bit_mask = ReplicateByte(0x3C);
  // The CPU byte is ignored; inside 0x3C planes 1 and 2 are set, 0 and 3 cleared.
  EXPECT_EQ(WriteMode0Planes(s, 0x5A, kLatches), 0x807C3E01u);
}

TEST(VgaWriteModes, Mode0PlanesWithoutSetResetTakeTheRotatedCpuByte) {
  WriteState s;
  s.set_reset = ExpandPlaneBits(0xF);
  s.enable_set_reset = ExpandPlaneBits(0x3);  // planes 0, 1 from set/reset
  s.rotate = 4;
  EXPECT_EQ(WriteMode0Planes(s, 0x1E, kLatches), 0xE1E1FFFFu);
}

TEST(VgaWriteModes, Mode0XorTogglesMaskedPixelsOfTheLatches) {
  WriteState s;
  s.op = RasterOp::kXor;
  s.set_reset = ExpandPlaneBits(0x9);  // planes 0 and 3
  s.enable_set_reset = ExpandPlaneBits(0xF);
  s.bit_mask = ReplicateByte(0x81);
  EXPECT_EQ(WriteMode0Planes(s, 0x00, kLatches), 0x09442290u);
}

TEST(VgaWriteModes, Mode2ExpandsTheCpuColour) {
  WriteState s;
  s.bit_mask = ReplicateByte(0xF0);
  s.enable_set_reset = ExpandPlaneBits(0x0);
  // Colour 0x0B (planes 0, 1, 3); the high nibble of the CPU byte is no plane.
  EXPECT_EQ(WriteMode2Planes(s, 0xFB, kLatches), 0xF804F2F1u);
}

TEST(VgaWriteModes, Mode3MasksSetResetWithTheRotatedCpuByte) {
  WriteState s;
  s.set_reset = ExpandPlaneBits(0xF);
  s.bit_mask = ReplicateByte(0xF0);
  s.rotate = 1;
  // 0x03 rotated right once is 0x81; with bit mask F0h only the leftmost pixel is painted.
  EXPECT_EQ(WriteMode3Planes(s, 0x03, kLatches), 0x88C4A291u);
}

TEST(VgaWriteModes, WrittenPlanesFollowsTheWriteMode) {
  WriteState s;
  s.set_reset = ExpandPlaneBits(0xF);
  s.enable_set_reset = ExpandPlaneBits(0xF);
  s.mode = WriteMode::kMode0;
  EXPECT_EQ(WrittenPlanes(s, 0x00, kLatches), 0xFFFFFFFFu);
  s.mode = WriteMode::kMode1;
  EXPECT_EQ(WrittenPlanes(s, 0x00, kLatches), kLatches);
  s.mode = WriteMode::kMode2;
  EXPECT_EQ(WrittenPlanes(s, 0x00, kLatches), 0x00000000u);
  s.mode = WriteMode::kMode3;
  EXPECT_EQ(WrittenPlanes(s, 0x0F, kLatches), 0x8F4F2F1Fu);
}

TEST(VgaWriteModes, MapMaskKeepsDisabledPlanes) {
  WriteState s;
  s.map_mask = ExpandPlaneBits(0x5);
  EXPECT_EQ(StorePlanes(s, 0xAAAAAAAAu, 0x12345678u), 0x12AA56AAu);
}

}  // namespace
}  // namespace pc
