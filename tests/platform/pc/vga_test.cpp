/*
 * Drives a Vga through its register and memory calls and checks the planes, latches, registers and
 * pictures that result. Tests that merge with latches keep one order: fill the planes while the
 * registers hold their power-on values, program the graphics registers, then read to load the
 * latches and write through them. The scan-out tests turn plane bytes into pixels and colours, and
 * the last two hold the incremental scan against a whole scan of the same memory.
 */
#include "platform/pc/vga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace pc {
namespace {

class VgaTest : public ::testing::Test {
 protected:
  // The index stays selected afterwards, so a ReadGraphicsData that follows reads back the same
  // register.
  void Graphics(GraphicsRegister index, uint8_t value) {
    vga->WriteGraphicsIndex(index);
    vga->WriteGraphicsData(value);
  }
  void MapMask(uint8_t planes) {
    vga->WriteSequencerIndex(kMapMask);
    vga->WriteSequencerData(planes);
  }
  // Stores one byte per plane at `offset` through the map mask, in replace mode.
  void StorePlanes(uint16_t offset, const std::array<uint8_t, 4>& bytes) {
    // Each pass enables one plane, so the CPU byte lands there alone. Bytes arrive unaltered only
    // while bit mask, set/reset and write mode have their power-on values, so call this before
    // changing those.
    for (int plane = 0; plane < 4; ++plane) {
      MapMask(static_cast<uint8_t>(1 << plane));
      vga->Write(offset, bytes[plane]);
    }
    MapMask(0x0F);
  }
  std::array<uint8_t, 4> Planes(uint16_t offset) const {
    // PlaneByte is used because a Read would reload the latches under test.
    return {vga->PlaneByte(0, offset), vga->PlaneByte(1, offset), vga->PlaneByte(2, offset),
            vga->PlaneByte(3, offset)};
  }
  // The read and write of the drawing code's exchange instruction.
  void Exchange(uint16_t offset, uint8_t value) {
    // The read matters only for its side effect: it fills the latches the write merges with.
    vga->Read(offset);
    vga->Write(offset, value);
  }

  std::unique_ptr<Vga> vga = std::make_unique<Vga>();
};

using Planes4 = std::array<uint8_t, 4>;

TEST_F(VgaTest, PowerOnStateWritesTheCpuByteToAllPlanes) {
  EXPECT_EQ(vga->GraphicsRegisterValue(kBitMask), 0xFF);
  EXPECT_EQ(vga->SequencerRegisterValue(kMapMask), 0x0F);
  vga->Write(0x1234, 0xA5);
  EXPECT_EQ(Planes(0x1234), (Planes4{0xA5, 0xA5, 0xA5, 0xA5}));
}

TEST_F(VgaTest, SetResetWithBitMaskKeepsLatchedPixelsOutsideTheMask) {
  StorePlanes(100, {0x11, 0x22, 0x44, 0x88});
  Graphics(kSetReset, 0x6);
  Graphics(kEnableSetReset, 0x0F);
  Graphics(kBitMask, 0x3C);
  Exchange(100, 0xFF);
  // Colour 6 sets planes 1 and 2 inside the mask, and the latches survive under its inverse 0xC3:
  // plane 1 is 0x3C | (0x22 & 0xC3) = 0x3E, plane 0 is 0x11 & 0xC3 = 0x01.
  EXPECT_EQ(Planes(100), (Planes4{0x01, 0x3E, 0x7C, 0x80}));
}

TEST_F(VgaTest, WriteCombinesWithTheLatchesNotWithTheTargetByte) {
  StorePlanes(10, {0xF0, 0xF0, 0xF0, 0xF0});
  StorePlanes(20, {0x00, 0x00, 0x00, 0x00});
  Graphics(kEnableSetReset, 0x0F);
  Graphics(kSetReset, 0x0);
  Graphics(kBitMask, 0x03);
  vga->Read(10);
  vga->Write(20, 0);
  // Outside the mask byte 20 takes byte 10's latched pixels.
  EXPECT_EQ(Planes(20), (Planes4{0xF0, 0xF0, 0xF0, 0xF0}));
}

TEST_F(VgaTest, XorFunctionTogglesAndASecondPassRestores) {
  StorePlanes(7, {0x0F, 0x00, 0xFF, 0x55});
  Graphics(kSetReset, 0xF);
  Graphics(kEnableSetReset, 0x0F);
  // 0x18 puts 3, XOR, into the function field (bits 3 and 4) and leaves the rotate count at 0.
  Graphics(kDataRotate, 0x18);
  Graphics(kBitMask, 0xF0);
  Exchange(7, 0);
  EXPECT_EQ(Planes(7), (Planes4{0xFF, 0xF0, 0x0F, 0xA5}));
  // This exchange latches the toggled bytes, so the same XOR undoes itself: 0x55 ^ 0xF0 = 0xA5,
  // and 0xA5 ^ 0xF0 = 0x55.
  Exchange(7, 0);
  EXPECT_EQ(Planes(7), (Planes4{0x0F, 0x00, 0xFF, 0x55}));
}

TEST_F(VgaTest, MapMaskLeavesDisabledPlanesAlone) {
  StorePlanes(3, {0x12, 0x34, 0x56, 0x78});
  MapMask(0x0A);
  vga->Write(3, 0xEE);
  EXPECT_EQ(Planes(3), (Planes4{0x12, 0xEE, 0x56, 0xEE}));
}

TEST_F(VgaTest, ReadLoadsAllLatchesAndReturnsTheSelectedPlane) {
  StorePlanes(0x8000, {0x12, 0x34, 0x56, 0x78});
  for (uint8_t plane = 0; plane < 4; ++plane) {
    Graphics(kReadMapSelect, plane);
    EXPECT_EQ(vga->Read(0x8000), Planes(0x8000)[plane]) << "plane " << int(plane);
    // Plane 0 is the low byte. The read map select picks only the returned byte, so the latches
    // are the same for each plane.
    EXPECT_EQ(vga->Latches(), 0x78563412u);
  }
}

TEST_F(VgaTest, WriteMode1CopiesTheLatches) {
  StorePlanes(0, {0x12, 0x34, 0x56, 0x78});
  Graphics(kGraphicsMode, 0x01);
  vga->Read(0);
  vga->Write(500, 0x00);
  EXPECT_EQ(Planes(500), (Planes4{0x12, 0x34, 0x56, 0x78}));
}

TEST_F(VgaTest, WriteMode2PaintsTheCpuColour) {
  Graphics(kGraphicsMode, 0x02);
  Graphics(kBitMask, 0x80);
  // Mode 2 takes the CPU byte as a colour: 9 is planes 0 and 3, and bit mask 0x80 limits it to the
  // leftmost pixel.
  Exchange(0, 0x09);
  EXPECT_EQ(Planes(0), (Planes4{0x80, 0x00, 0x00, 0x80}));
}

TEST_F(VgaTest, RegistersReadBackAndMissingOnesAnswerFF) {
  Graphics(kDataRotate, 0x1B);
  EXPECT_EQ(vga->ReadGraphicsData(), 0x1B);
  // The graphics controller's registers end at index 8 and the sequencer's at 4, so 9 and 5 are
  // the first missing ones.
  vga->WriteGraphicsIndex(9);
  vga->WriteGraphicsData(0x00);
  EXPECT_EQ(vga->ReadGraphicsData(), 0xFF);
  vga->WriteSequencerIndex(5);
  EXPECT_EQ(vga->ReadSequencerData(), 0xFF);
}

TEST_F(VgaTest, OnlyWritesIntoTheShownPageMarkItWritten) {
  host::Picture picture;
  vga->ScanOut(picture);
  vga->Write(0x8000, 1);  // page 1 while page 0 is shown
  EXPECT_FALSE(vga->ShownPageWritten());
  // The last byte of page 0 checks the upper edge of the shown range.
  vga->Write(kPageBytes - 1, 1);
  EXPECT_TRUE(vga->ShownPageWritten());
  vga->ScanOut(picture);
  EXPECT_FALSE(vga->ShownPageWritten());
  vga->SetDisplayStart(0x8000);
  vga->Write(0x8000, 1);
  EXPECT_TRUE(vga->ShownPageWritten());
}

// Colour numbers of the power-on palette and their EGA colours in 6 bits.
struct EgaColourCase {
  int colour;
  std::array<uint8_t, 3> rgb;
};
constexpr EgaColourCase kEgaColours[] = {
    {0, {0, 0, 0}},    {1, {0, 0, 42}},   {6, {42, 21, 0}},   {7, {42, 42, 42}},
    {8, {21, 21, 21}}, {9, {21, 21, 63}}, {14, {63, 63, 21}}, {15, {63, 63, 63}},
};

TEST_F(VgaTest, PowerOnPaletteShowsTheEgaColours) {
  for (const EgaColourCase& c : kEgaColours) {
    // A colour takes two steps: the palette entry names a DAC register, and that register holds
    // the RGB value.
    EXPECT_EQ(vga->DacRegister(vga->PaletteEntry(c.colour)), c.rgb) << "colour " << c.colour;
  }
}

TEST_F(VgaTest, ScanOutGivesEightBitColoursOfTheEgaDefaults) {
  host::Picture picture;
  vga->ScanOut(picture);
  EXPECT_EQ(picture.colours[0], (host::Rgb{0, 0, 0}));
  // The expected bytes fit v * 4 + v / 16: 42 gives 168 + 2 = 170, and 21 gives 84 + 1 = 85.
  EXPECT_EQ(picture.colours[6], (host::Rgb{170, 85, 0}));
  EXPECT_EQ(picture.colours[14], (host::Rgb{255, 255, 85}));
  EXPECT_EQ(picture.colours[15], (host::Rgb{255, 255, 255}));
}

TEST_F(VgaTest, ScanOutFollowsThePaletteAndTheDac) {
  vga->SetPaletteEntry(3, 40);
  vga->SetDacRegister(40, 63, 32, 1);
  vga->SetDacRegister(62, 0x7F, 0, 0);  // colour 14's register; the DAC keeps 6 bits
  host::Picture picture;
  vga->ScanOut(picture);
  EXPECT_EQ(picture.colours[3], (host::Rgb{255, 130, 4}));
  EXPECT_EQ(picture.colours[14], (host::Rgb{255, 0, 0}));
}

TEST_F(VgaTest, ScanOutReadsTheShownPageFromTheDisplayStart) {
  for (uint16_t page : {uint16_t{0}, uint16_t{0x8000}}) {
    // Row 1, byte 0: pixel x has colour x (plus 8 on page 1); the page's last pixel colour 15.
    const uint8_t bright = page != 0 ? 0xFF : 0x00;
    // Bit 7 is the leftmost pixel and plane p supplies bit p of the colour. Pixel 5 is bit 2, set
    // in 0x55 and 0x0F but clear in 0x33, so its colour is 1 + 4 = 5.
    StorePlanes(static_cast<uint16_t>(page + kBytesPerRow), {0x55, 0x33, 0x0F, bright});
    StorePlanes(static_cast<uint16_t>(page + kPageBytes - 1), {0x01, 0x01, 0x01, 0x01});
  }
  for (uint16_t page : {uint16_t{0}, uint16_t{0x8000}}) {
    vga->SetDisplayStart(page);
    host::Picture picture;
    vga->ScanOut(picture);
    const int bright = page != 0 ? 8 : 0;
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(picture.pixels[host::kScreenWidth + x], x + bright) << "x " << x;
    }
    EXPECT_EQ(picture.pixels[0], 0);
    EXPECT_EQ(picture.pixels[host::kScreenWidth + 8], 0);
    EXPECT_EQ(picture.pixels.back(), 15);
    EXPECT_EQ(picture.pixels[picture.pixels.size() - 2], 0);
  }
}

// Frame after frame of scattered writes, the shown page switching between the
// two pages and to a start whose last rows wrap at the end of the planes: each
// scan over the last equals a whole scan-out, and its marks are exactly the
// groups of eight pixels that differ from the scan before.
TEST_F(VgaTest, ScansOverTheLastEqualWholeScanOutsAndMarkExactlyWhatChanged) {
  auto picture = std::make_unique<host::Picture>();
  auto before = std::make_unique<host::Picture>();
  auto whole = std::make_unique<host::Picture>();
  auto scanned = std::make_unique<PageWords>();
  const uint16_t kStarts[] = {0x0000, 0x8000, 0xFF00};
  uint32_t seed = 7;
  const auto next = [&seed] {
    // Unsigned arithmetic wraps at 32 bits; the shift drops the low bits, which are the least
    // random in such a generator.
    seed = seed * 22695477u + 1u;
    return seed >> 8;
  };
  for (int frame = 0; frame < 60; ++frame) {
    // Each start is held for three frames, so both scans of an unmoved page and scans after a
    // switch occur. From 0xFF00 only 256 bytes are left before the offset wraps to 0.
    vga->SetDisplayStart(kStarts[frame / 3 % 3]);
    const int writes = frame % 7 == 0 ? 0 : static_cast<int>(next() % 300);
    for (int i = 0; i < writes; ++i) {
      StorePlanes(static_cast<uint16_t>(next()), {static_cast<uint8_t>(next()),
                                                  static_cast<uint8_t>(next()), 0,
                                                  static_cast<uint8_t>(next())});
    }
    // A DAC change must show in the colours but mark no group, since marks follow pixels only.
    if (frame == 30) vga->SetDacRegister(vga->PaletteEntry(5), 1, 2, 3);
    *before = *picture;
    vga->ScanOutChanges(*picture, *scanned);
    vga->ScanOut(*whole);
    // The serials form a chain: each picture names the one it was scanned over.
    ASSERT_EQ(picture->scanned_over, before->serial);
    ASSERT_GT(picture->serial, before->serial);
    ASSERT_EQ(picture->pixels, whole->pixels) << "frame " << frame;
    ASSERT_EQ(picture->colours, whole->colours) << "frame " << frame;
    for (int row = 0; row < host::kScreenHeight; ++row) {
      for (int group = 0; group < host::kRowGroups; ++group) {
        const auto at = static_cast<std::size_t>(row * host::kScreenWidth + group * 8);
        // The first picture has no predecessor, so all its groups count as changed.
        const bool differs =
            frame == 0 || !std::equal(&picture->pixels[at], &picture->pixels[at + 8],
                                      &before->pixels[at]);
        // The shift binds before the &: group 70 is bit 6 of word 1.
        const bool marked =
            (picture->changed[static_cast<std::size_t>(row)][group / 64] >> (group % 64) & 1) != 0;
        ASSERT_EQ(marked, differs) << "frame " << frame << " row " << row << " group " << group;
      }
    }
  }
}

// A picture on its own (serial 0: scanned whole, or never scanned) is
// scanned whole again, whatever the copy of its words says.
TEST_F(VgaTest, APictureOnItsOwnIsScannedWholeWithEveryGroupMarked) {
  auto picture = std::make_unique<host::Picture>();
  auto scanned = std::make_unique<PageWords>();
  vga->ScanOutChanges(*picture, *scanned);
  StorePlanes(kBytesPerRow * 2 + 3, {0xFF, 0, 0, 0});
  vga->ScanOut(*picture);
  EXPECT_EQ(picture->serial, 0u);
  picture->pixels.fill(9);  // garbage: the scan must not trust it
  vga->ScanOutChanges(*picture, *scanned);
  auto whole = std::make_unique<host::Picture>();
  vga->ScanOut(*whole);
  EXPECT_EQ(picture->pixels, whole->pixels);
  EXPECT_NE(picture->serial, 0u);
  EXPECT_EQ(picture->scanned_over, 0u);
  for (const host::RowGroups& marks : picture->changed) {
    // A row has 80 groups: 64 fill the first word, and the other 16 give 0xFFFF in the second.
    ASSERT_EQ(marks, (host::RowGroups{~uint64_t{0}, 0xFFFF}));
  }
  EXPECT_FALSE(vga->ShownPageWritten());
}

}  // namespace
}  // namespace pc
