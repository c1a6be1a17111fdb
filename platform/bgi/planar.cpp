#include "platform/bgi/planar.h"

#include "platform/pc/memory.h"
#include "platform/pc/ports.h"
#include "platform/pc/vga.h"

namespace bgi {
namespace {

constexpr uint16_t kSequencerIndexPort = 0x3C4;
constexpr uint16_t kGraphicsIndexPort = 0x3CE;
constexpr int kBytesPerRow = 80;

// One 16-bit OUT to the graphics controller: index low, value high. Inline,
// so that each caller's constant index leaves only that register's work.
[[gnu::always_inline]] inline void SetGraphicsRegister(pc::GraphicsRegister index, uint8_t value) {
  pc::outport(kGraphicsIndexPort, static_cast<uint16_t>((value << 8) | index));
}

uint16_t ByteOffset(int x, int y) {
  return static_cast<uint16_t>(y * kBytesPerRow + x / 8);
}
uint8_t PixelBit(int x) {
  return static_cast<uint8_t>(0x80 >> (x % 8));
}

}  // namespace

PlanarPen::PlanarPen(uint16_t segment, uint8_t colour) : segment_(segment) {
  SetGraphicsRegister(pc::kSetReset, colour & 0x0F);
  SetGraphicsRegister(pc::kEnableSetReset, 0x0F);
}

PlanarPen::~PlanarPen() {
  SetGraphicsRegister(pc::kEnableSetReset, 0x00);
  SetGraphicsRegister(pc::kSetReset, 0x00);
  SetGraphicsRegister(pc::kBitMask, 0xFF);
}

[[gnu::always_inline]] inline void PlanarPen::SendMask(uint8_t mask) {
  if (mask != bit_mask_) {
    SetGraphicsRegister(pc::kBitMask, mask);
    bit_mask_ = mask;
  }
}

// With every plane under set/reset the data byte is ignored; the read
// loads the latches that keep the pixels outside the mask.
[[gnu::always_inline]] inline void PlanarPen::WriteMasked(uint16_t offset, uint8_t mask) {
  SendMask(mask);
  pc::xchgb(segment_, offset, 0xFF);
}

void PlanarPen::Plot(int x, int y) {
  WriteMasked(ByteOffset(x, y), PixelBit(x));
}

void PlanarPen::Span(int y, int left, int right) {
  Box(y, y, left, right);
}

// Column by column: every row's left edge byte, the whole bytes between,
// then every row's right edge byte, each part one box of exchanges, so the
// bit mask goes out three times a box instead of three times a row. Each
// byte is exchanged once, so the order changes nothing in the planes, and
// the last byte exchanged is still the bottom row's rightmost, whose planes
// the latches hold afterwards as after row-by-row spans.
void PlanarPen::Box(int top, int bottom, int left, int right) {
  const int first_byte = left / 8;
  const int last_byte = right / 8;
  const auto left_mask = static_cast<uint8_t>(0xFF >> (left % 8));
  const auto right_mask = static_cast<uint8_t>(0xFF << (7 - right % 8));
  if (first_byte == last_byte) {
    Columns(top, bottom, first_byte, 1, left_mask & right_mask);
    return;
  }
  // The masks go out as the column boxes would send them; a box in the
  // video window is then made in one pass, each row's edge bytes under
  // their own masks. Otherwise the column boxes follow, sending the same
  // masks again, which leaves the register as it was.
  const int middle = last_byte - first_byte - 1;
  SendMask(left_mask);
  if (middle > 0) SendMask(0xFF);
  SendMask(right_mask);
  if (bottom < top ||
      pc::xchgb_edged_rows(segment_, ByteOffset(first_byte * 8, top),
                           static_cast<uint32_t>(middle + 2), static_cast<uint32_t>(bottom - top + 1),
                           kBytesPerRow, left_mask, right_mask, 0xFF)) {
    return;
  }
  Columns(top, bottom, first_byte, 1, left_mask);
  Columns(top, bottom, first_byte + 1, middle, 0xFF);
  Columns(top, bottom, last_byte, 1, right_mask);
}

void PlanarPen::Columns(int top, int bottom, int first_byte, int bytes, uint8_t mask) {
  if (bytes <= 0) return;
  SendMask(mask);
  if (bottom < top) return;
  pc::xchgb_rows(segment_, ByteOffset(first_byte * 8, top), static_cast<uint32_t>(bytes),
                 static_cast<uint32_t>(bottom - top + 1), kBytesPerRow, 0xFF);
}

void LoadModeRegisters() {
  SetGraphicsRegister(pc::kSetReset, 0x00);
  SetGraphicsRegister(pc::kEnableSetReset, 0x00);
  SetGraphicsRegister(pc::kColorCompare, 0x00);
  SetGraphicsRegister(pc::kDataRotate, 0x00);
  SetGraphicsRegister(pc::kReadMapSelect, 0x00);
  SetGraphicsRegister(pc::kGraphicsMode, 0x00);
  SetGraphicsRegister(pc::kColorDontCare, 0x0F);
  SetGraphicsRegister(pc::kBitMask, 0xFF);
  pc::outport(kSequencerIndexPort, static_cast<uint16_t>((0x0F << 8) | pc::kMapMask));
}

uint8_t ReadPixel(uint16_t segment, int x, int y) {
  uint8_t colour = 0;
  for (uint8_t plane = 0; plane < 4; ++plane) {
    SetGraphicsRegister(pc::kReadMapSelect, plane);
    if ((pc::peekb(segment, ByteOffset(x, y)) & PixelBit(x)) != 0) {
      colour = static_cast<uint8_t>(colour | (1 << plane));
    }
  }
  SetGraphicsRegister(pc::kReadMapSelect, 0);
  return colour;
}

}  // namespace bgi
