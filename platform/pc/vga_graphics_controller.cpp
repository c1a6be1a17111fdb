// The graphics controller (ports 3CEh index, 3CFh data) and the write path
// state derived from it and from the sequencer's map mask.
#include "platform/pc/vga.h"

namespace pc {

namespace {

// Data rotate register (3): bits 0-2 rotate count, bits 3-4 function select.
constexpr uint8_t kRotateCountBits = 0x07;
constexpr int kFunctionSelectShift = 3;
// Graphics mode register (5): bits 0-1 write mode.
constexpr uint8_t kWriteModeBits = 0x03;
// Read map select register (4): bits 0-1 the plane a read returns.
constexpr uint8_t kReadMapBits = 0x03;

}  // namespace

void Vga::WriteGraphicsData(uint8_t value) {
  // Only registers 0-8 exist; writes to other indexes go nowhere.
  if (graphics_index_ >= graphics_.size()) return;
  graphics_[graphics_index_] = value;
  RecomputeDerived();
}

uint8_t Vga::ReadGraphicsData() const {
  if (graphics_index_ >= graphics_.size()) return 0xFF;
  return graphics_[graphics_index_];
}

// Registers keep the byte that was written; the write path works from these
// expanded forms so that a CPU write costs a handful of 32-bit operations.
void Vga::RecomputeDerived() {
  const uint8_t rotate = graphics_[kDataRotate];
  write_.mode = static_cast<WriteMode>(graphics_[kGraphicsMode] & kWriteModeBits);
  write_.op = static_cast<RasterOp>((rotate >> kFunctionSelectShift) & 3u);
  write_.rotate = static_cast<uint8_t>(rotate & kRotateCountBits);
  write_.set_reset = ExpandPlaneBits(graphics_[kSetReset]);
  write_.enable_set_reset = ExpandPlaneBits(graphics_[kEnableSetReset]);
  write_.bit_mask = ReplicateByte(graphics_[kBitMask]);
  write_.map_mask = ExpandPlaneBits(sequencer_[kMapMask]);
  read_shift_ = static_cast<uint8_t>(8 * (graphics_[kReadMapSelect] & kReadMapBits));
}

}  // namespace pc
