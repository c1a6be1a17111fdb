// Direct programming of the EGA/VGA graphics controller and sequencer for the
// library's own drawing, and the one memory access every write uses.
#pragma once

#include <cstdint>

#include "platform/pc/masked_exchanges.h"
#include "platform/pc/memory.h"
#include "platform/pc/ports.h"
#include "saver/lib3d/draw_state.h"

namespace lib3d {

constexpr uint16_t kGraphicsIndexPort = 0x3CE;
constexpr uint16_t kGraphicsDataPort = 0x3CF;
constexpr uint16_t kSequencerIndexPort = 0x3C4;

constexpr uint8_t kSetResetRegister = 0;
constexpr uint8_t kEnableSetResetRegister = 1;
constexpr uint8_t kDataRotateRegister = 3;
constexpr uint8_t kBitMaskRegister = 8;

constexpr uint8_t kFunctionReplace = 0x00;
constexpr uint8_t kFunctionXor = 0x18;

// A 16-bit OUT to an index port: the register index low, its value high.
inline void SetGraphicsRegister(uint8_t index, uint8_t value) {
  pc::outport(kGraphicsIndexPort, static_cast<uint16_t>(value << 8 | index));
}

// Set/reset enabled on all four planes with `colour`, then the bit mask
// register left selected for the masks that follow.
inline void SelectSolidColour(uint8_t colour) {
  SetGraphicsRegister(kSetResetRegister, colour);
  SetGraphicsRegister(kEnableSetResetRegister, 0x0F);
  pc::outportb(kGraphicsIndexPort, kBitMaskRegister);
}

// Byte offset of pixel (x, y) within a page, and its bit (bit 7 is leftmost).
inline uint16_t PixelOffset(int x, int y) {
  return static_cast<uint16_t>(y * kBytesPerRow + x / 8);
}
inline uint8_t PixelBit(int x) {
  return static_cast<uint8_t>(0x80 >> (x & 7));
}

// XCHG with bytes of the page being drawn: the read loads the latches, the
// write stores the set/reset colour in the bit-masked pixels and the latched
// bits elsewhere. The page's segment is read once, when this is made, not
// again after every byte stored.
class DrawPageBytes {
 public:
  [[gnu::always_inline]] void Exchange(uint16_t offset) const { pc::xchgb(segment_, offset, 0xFF); }

 private:
  uint16_t segment_ = DrawPage;
};

// Latched writes with the bit mask register selected (SelectSolidColour):
// a string of exchanges with the page being drawn where only the bit mask
// changes between bytes, which the card takes as one fixed effect narrowed
// by each mask. Nothing else may reach the card while one exists.
class MaskedWriter {
 public:
  [[gnu::always_inline]] MaskedWriter() : out_(DrawPage, 0xFF) {}
  [[gnu::always_inline]] ~MaskedWriter() = default;
  MaskedWriter(const MaskedWriter&) = delete;
  MaskedWriter& operator=(const MaskedWriter&) = delete;

  [[gnu::always_inline]] void Write(uint16_t offset, uint8_t mask) {
    out_.SetBitMask(mask);
    out_.Exchange(offset);
  }

  // Write(offset, first_mask), then, when `second` is 1 (not 0),
  // Write(offset + 1, second_mask).
  [[gnu::always_inline]] void WriteOneOrTwo(uint16_t offset, uint8_t first_mask,
                                            uint8_t second_mask, uint32_t second) {
    out_.ExchangeOneOrTwo(offset, first_mask, second_mask, second);
  }

  // `rows` writes of `mask` down a pixel column from `offset`, a row apart,
  // the offset wrapping at 16 bits.
  [[gnu::always_inline]] void WriteColumn(uint16_t offset, int32_t rows, uint8_t mask) {
    if (rows <= 0) {
      return;
    }
    out_.SetBitMask(mask);
    out_.ExchangeColumn(offset, static_cast<uint32_t>(rows), kBytesPerRow);
  }

  // WriteColumn for a column whose bytes lie in a span where Hides holds.
  [[gnu::always_inline]] void WriteHiddenColumn(uint16_t offset, int32_t rows, uint8_t mask) {
    if (rows <= 0) {
      return;
    }
    out_.SetBitMask(mask);
    out_.ExchangeHiddenColumn(offset, static_cast<uint32_t>(rows), kBytesPerRow);
  }

  // A write of `mask` at `offset` in one word, for WritePacked.
  static constexpr uint32_t Pack(uint16_t offset, uint8_t mask) {
    return offset | static_cast<uint32_t>(mask) << 16;
  }
  // Offsets from `first` on, `count` of them; empty when not known.
  using Span = pc::MaskedExchanges::OffsetRange;
  // `count` writes packed by Pack, in order, their offsets all in `span`
  // when it is not empty.
  [[gnu::always_inline]] void WritePacked(const uint32_t* writes, int32_t count, Span span) {
    if (count > 0) {
      out_.ExchangeMasked(writes, static_cast<uint32_t>(count), span);
    }
  }

  // True when every offset of `span` lies off the shown page in the window.
  [[gnu::always_inline]] bool Hides(Span span) const { return out_.Hides(span); }
  // Spans of one byte or two where Hides holds, written on a copy of the
  // writer's state in locals; the writer takes it back by Resume before its
  // next write.
  using HiddenSpans = pc::MaskedExchanges::HiddenSpans;
  [[gnu::always_inline]] HiddenSpans Suspend() const { return HiddenSpans(out_); }
  [[gnu::always_inline]] void Resume(const HiddenSpans& spans) { spans.HandBack(out_); }

  // `count` whole bytes (mask FFh) from `offset`, stepping by `step` (+1 or
  // -1) with the 16-bit offset wrapping. Each byte is exchanged on its own,
  // so only the order decides which byte the latches hold afterwards: a
  // downward run is the run above its lowest byte, then that byte.
  [[gnu::always_inline]] void WriteWhole(uint16_t offset, int32_t count, int step) {
    if (count <= 0) {
      return;
    }
    out_.SetBitMask(0xFF);
    if (step > 0) {
      out_.ExchangeRun(offset, static_cast<uint32_t>(count));
      return;
    }
    const auto lowest = static_cast<uint16_t>(offset - (count - 1));
    out_.ExchangeRun(static_cast<uint16_t>(lowest + 1), static_cast<uint32_t>(count - 1));
    out_.Exchange(lowest);
  }

 private:
  pc::MaskedExchanges out_;
};

// The register state the graphics kernel draws with: write mode 0, replace,
// bit mask FFh, set/reset off, all planes writable.
void RestoreVgaState();

}  // namespace lib3d
