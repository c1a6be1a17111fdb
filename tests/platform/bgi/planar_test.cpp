// A pen's box fills column by column and its whole bytes as runs; it must
// leave the planes and the latches exactly as the same rows written byte by
// byte from left to right, each with its own bit mask, do.
#include "platform/bgi/planar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/ports.h"
#include "platform/pc/vga.h"

namespace bgi {
namespace {

struct VideoState {
  std::vector<uint8_t> planes;  // page 0, plane by plane
  uint32_t latches = 0;
  bool operator==(const VideoState&) const = default;
};

// A fresh card in the mode, with a pattern on page 0 for the pen to keep.
void PrepareCard() {
  pc::ResetMachine();
  LoadModeRegisters();
  for (uint16_t at = 0; at < pc::kPageBytes; ++at) {
    pc::pokeb(PageSegment(0), at, static_cast<uint8_t>(at * 37 + 11));
  }
}

// Row after row, byte after byte: set/reset on all planes with `colour`,
// the byte's bit mask, one exchange.
void FillByteByByte(int top, int bottom, int left, int right, uint8_t colour) {
  pc::outport(0x3CE, static_cast<uint16_t>(colour << 8 | pc::kSetReset));
  pc::outport(0x3CE, 0x0F00 | pc::kEnableSetReset);
  for (int y = top; y <= bottom; ++y) {
    for (int byte = left / 8; byte <= right / 8; ++byte) {
      uint8_t mask = 0;
      for (int x = std::max(left, byte * 8); x <= std::min(right, byte * 8 + 7); ++x) {
        mask = static_cast<uint8_t>(mask | (0x80 >> (x % 8)));
      }
      pc::outport(0x3CE, static_cast<uint16_t>(mask << 8 | pc::kBitMask));
      pc::xchgb(PageSegment(0), static_cast<uint16_t>(y * 80 + byte), 0xFF);
    }
  }
  LoadModeRegisters();
}

VideoState Take() {
  const pc::Vga& vga = pc::TheMachine().vga();
  VideoState state;
  for (int plane = 0; plane < 4; ++plane) {
    for (uint16_t at = 0; at < pc::kPageBytes; ++at)
      state.planes.push_back(vga.PlaneByte(plane, at));
  }
  state.latches = vga.Latches();
  return state;
}

TEST(PlanarPen, BoxLeavesWhatByteByByteWritesLeave) {
  struct Box {
    int top, bottom, left, right;
  };
  const Box boxes[] = {
      {10, 20, 3, 5},      // inside one byte
      {0, 0, 7, 8},        // two edge bytes, nothing between
      {5, 9, 13, 100},     // edges and whole bytes
      {340, 349, 0, 639},  // whole rows at the screen's foot
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(testing::Message()
                 << box.left << ".." << box.right << " x " << box.top << ".." << box.bottom);
    PrepareCard();
    { PlanarPen(PageSegment(0), 9).Box(box.top, box.bottom, box.left, box.right); }
    const VideoState boxed = Take();
    PrepareCard();
    FillByteByByte(box.top, box.bottom, box.left, box.right, 9);
    EXPECT_TRUE(boxed == Take());
  }
}

}  // namespace
}  // namespace bgi
