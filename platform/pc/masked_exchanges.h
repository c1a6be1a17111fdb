// A string of XCHGs of one CPU byte with bytes of one segment, between which
// the program changes nothing on the card but the bit mask: how the drawing
// code fills spans and draws lines.
//
// With every other register fixed, an exchange's effect on a byte is fixed
// too: outside the bit mask each bit keeps what the read latched (itself),
// inside it the bit becomes 0, 1, itself or its inverse. So the effect for
// the whole byte is worked out once, a bit mask narrows it with two
// operations, and an exchange with a byte of the video window off the shown
// page is a load, an AND, an XOR and a store on the planes. The card hears
// of the latches, the shown-page flag and the last bit mask at the end, as
// the plain exchanges and OUTs would have left them; nothing may look at the
// card or write to it while this lives.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/pc/machine_vga.h"
#include "platform/pc/memory.h"
#include "platform/pc/vga.h"

namespace pc {

class MaskedExchanges {
 public:
  // Everything is inline and the card is told by value at the end, so the
  // compiler can keep this object's state in registers across the stores to
  // the planes.
  [[gnu::always_inline]] MaskedExchanges(uint16_t segment, uint8_t value)
      : vga_(detail::MachineVga()),
        planes_(vga_.memory_.data()),
        window_base_((static_cast<uint32_t>(segment) << 4) - detail::kVideoWindow),
        hidden_(RememberedHiddenOffsets(segment, vga_.display_start_)),
        segment_(segment),
        value_(value),
        display_start_(vga_.display_start_),
        latches_(vga_.latches_) {
    WriteState whole = vga_.write_;
    whole.bit_mask = 0xFFFFFFFFu;
    whole_byte_ = EffectOfExchange(whole, value);
    whole_pair_ = {whole_byte_.keep * 0x100000001u, whole_byte_.flip * 0x100000001u};
    SetBitMask(vga_.graphics_[kBitMask]);
    sent_mask_ = kNoMaskSent;
  }
  [[gnu::always_inline]] ~MaskedExchanges() { Finish(vga_, sent_mask_, latches_, shown_written_); }
  MaskedExchanges(const MaskedExchanges&) = delete;
  MaskedExchanges& operator=(const MaskedExchanges&) = delete;

  // OUT 3CEh with index 8 low and `mask` high.
  [[gnu::always_inline]] void SetBitMask(uint8_t mask) {
    const uint32_t bits = ReplicateByte(mask);
    keep_ = whole_byte_.keep | ~bits;
    flip_ = whole_byte_.flip & bits;
    sent_mask_ = mask;
  }

  // XCHG with the byte at segment:offset.
  [[gnu::always_inline]] void Exchange(uint16_t offset) {
    if (offset - hidden_.first < hidden_.count) [[likely]] {
      Apply(window_base_ + offset);
      return;
    }
    ExchangeElsewhere(offset);
  }

  // `count` exchanges with the bytes from segment:offset up, the offset
  // wrapping within the segment.
  [[gnu::always_inline]] void ExchangeRun(uint16_t offset, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) Exchange(static_cast<uint16_t>(offset + i));
  }

  // `count` exchanges with the bytes `stride` apart from segment:offset on,
  // the offset wrapping within the segment: a column of a steep line. The
  // effect and the latches are held in locals, which the stores to the
  // planes cannot reach, so the loop keeps them in registers.
  [[gnu::always_inline]] void ExchangeColumn(uint16_t offset, uint32_t count, uint16_t stride) {
    const uint32_t keep = keep_;
    const uint32_t flip = flip_;
    uint32_t* const planes = planes_;
    const uint32_t window_base = window_base_;
    const OffsetRange hidden = hidden_;
    uint32_t latches = latches_;
    for (uint32_t i = 0; i < count; ++i) {
      if (offset - hidden.first < hidden.count) [[likely]] {
        uint32_t& word = planes[window_base + offset];
        latches = word;
        word = (word & keep) ^ flip;
      } else {
        latches_ = latches;
        ExchangeElsewhere(offset);
        latches = latches_;
      }
      offset = static_cast<uint16_t>(offset + stride);
    }
    latches_ = latches;
  }

  // ExchangeColumn for a column whose bytes all lie off the shown page in
  // the window (by Hides), so that no offset wraps: a plane word and the
  // next the stride apart, with no test.
  [[gnu::always_inline]] void ExchangeHiddenColumn(uint16_t offset, uint32_t count,
                                                   uint16_t stride) {
    const uint32_t keep = keep_;
    const uint32_t flip = flip_;
    uint32_t* word = planes_ + (window_base_ + offset);
    uint32_t latches = latches_;
    for (uint32_t i = 0; i < count; ++i, word += stride) {
      latches = *word;
      *word = (latches & keep) ^ flip;
    }
    latches_ = latches;
  }

  // SetBitMask(first_mask) and Exchange(offset), then, when `second` is 1
  // (not 0), SetBitMask(second_mask) and Exchange(offset + 1): a span of one
  // byte or two. When both bytes lie off the shown page in the window, as
  // nearly all of a drawing page's do, the two plane words are one 64-bit
  // word, and a span of one byte changes the one above it by nothing, so
  // that the length costs no branch.
  [[gnu::always_inline]] void ExchangeOneOrTwo(uint16_t offset, uint8_t first_mask,
                                               uint8_t second_mask, uint32_t second) {
    const uint32_t at = offset - hidden_.first;
    if ((at < hidden_.count) & (at + 1 < hidden_.count)) [[likely]] {
      HiddenSpans spans(*this);
      spans.ExchangeOneOrTwo(offset, first_mask, second_mask, second);
      spans.HandBack(*this);
      return;
    }
    SetBitMask(first_mask);
    Exchange(offset);
    if (second != 0) {
      SetBitMask(second_mask);
      Exchange(static_cast<uint16_t>(offset + 1));
    }
  }

  // Offsets of a segment (first + count <= 10000h).
  struct OffsetRange {
    uint32_t first = 0;
    uint32_t count = 0;
  };
  // The segment's offsets in the video window and off the shown page.
  static OffsetRange HiddenOffsets(uint16_t segment, uint16_t display_start);

  // True when every offset of `span` lies off the shown page in the window.
  [[gnu::always_inline]] bool Hides(OffsetRange span) const {
    return span.first - hidden_.first < hidden_.count &&
           span.count <= hidden_.count - (span.first - hidden_.first);
  }

  // ExchangeOneOrTwo for bytes known to lie off the shown page in the
  // window (by Hides, say), on a copy of the state held in locals that the
  // stores to the planes cannot reach, so that a loop of spans keeps it in
  // registers. The exchanges take the state back by HandBack before they
  // are used again.
  class HiddenSpans {
   public:
    [[gnu::always_inline]] explicit HiddenSpans(const MaskedExchanges& from)
        : keep_(from.whole_pair_.keep),
          flip_(from.whole_pair_.flip),
          words_(from.planes_ + from.window_base_),
          old_(from.latches_),
          masks_(from.sent_mask_) {}

    [[gnu::always_inline]] void ExchangeOneOrTwo(uint16_t offset, uint8_t first_mask,
                                                 uint8_t second_mask, uint32_t second) {
      const uint64_t masks = first_mask | static_cast<uint64_t>(second_mask & (0 - second)) << 32;
      const uint64_t bits = masks * 0x01010101u;  // each mask over its word's four planes
      const uint64_t keep = keep_ | ~bits;
      const uint64_t flip = flip_ & bits;
      static_assert(std::endian::native == std::endian::little);  // the lower byte's word low
      uint32_t* const words = words_ + offset;
      uint64_t old = 0;
      std::memcpy(&old, words, sizeof old);
      const uint64_t written = (old & keep) ^ flip;
      std::memcpy(words, &written, sizeof written);
      old_ = old;
      masks_ = masks;
      second_ = second;
    }

    [[gnu::always_inline]] void HandBack(MaskedExchanges& to) const {
      to.latches_ = static_cast<uint32_t>(old_ >> (32 * second_));
      const auto sent_mask = static_cast<uint16_t>(masks_ >> (32 * second_));
      if (sent_mask != kNoMaskSent) {
        to.SetBitMask(static_cast<uint8_t>(sent_mask));
      }
    }

   private:
    uint64_t keep_;  // the exchange with bit mask FFh, for two bytes' plane words at once
    uint64_t flip_;
    uint32_t* words_;  // a hidden offset's plane word
    // The last span's planes before it and masks, of which the word that
    // second_ picks holds the latches and the last mask sent: until the
    // first span, the exchanges' latches and last mask or kNoMaskSent.
    uint64_t old_;
    uint64_t masks_;
    uint32_t second_ = 0;
  };

  // `count` exchanges each under its own bit mask, packed as offset | mask
  // << 16, in order: as SetBitMask and Exchange for each. `span` holds
  // every offset of the writes, or is empty when that is not known; a span
  // off the shown page and inside the window spares each write its test.
  // Out of line, so that its loop has the registers to itself.
  void ExchangeMasked(const uint32_t* writes, uint32_t count, OffsetRange span);

 private:
  // Worked out again only when the segment or the display start changes,
  // which is once or twice a frame.
  [[gnu::always_inline]] static OffsetRange RememberedHiddenOffsets(uint16_t segment,
                                                                    uint16_t display_start) {
    struct Remembered {
      uint16_t segment = 0;
      uint16_t display_start = 0;
      bool known = false;
      OffsetRange range;
    };
    static constinit Remembered last;
    if (!last.known || last.segment != segment || last.display_start != display_start) {
      last = {segment, display_start, true, HiddenOffsets(segment, display_start)};
    }
    return last.range;
  }
  [[gnu::always_inline]] void Apply(uint32_t at) {
    const uint32_t old = planes_[at];
    planes_[at] = (old & keep_) ^ flip_;
    latches_ = old;
  }
  // A byte of the shown page, or outside the video window, where nothing
  // answers and the card is not reached.
  [[gnu::always_inline]] void ExchangeElsewhere(uint16_t offset) {
    const uint32_t linear = detail::LinearAddress(segment_, offset);
    if (!detail::InVideoWindow(linear)) {
      xchgb(segment_, offset, value_);
      return;
    }
    const uint16_t at = detail::VideoOffset(linear);
    Apply(at);
    shown_written_ |= static_cast<uint16_t>(at - display_start_) < kPageBytes;
  }
  // `sent_mask` is the last bit mask sent, or kNoMaskSent.
  static void Finish(Vga& vga, uint16_t sent_mask, uint32_t latches, bool shown_written);
  template <bool kTested, bool kClears>
  void ExchangeMaskedLoop(const uint32_t* writes, uint32_t count);
  static constexpr uint16_t kNoMaskSent = 0x100;

  Vga& vga_;
  uint32_t* planes_;
  uint32_t window_base_;  // segment x 16 - A0000h: a hidden offset plus this is its plane offset
  OffsetRange hidden_;
  uint16_t segment_;
  uint8_t value_;
  uint16_t display_start_;
  ExchangeEffect whole_byte_{};  // the exchange with bit mask FFh
  struct {
    uint64_t keep = 0;
    uint64_t flip = 0;
  } whole_pair_;  // whole_byte_ for two bytes' plane words at once
  uint32_t keep_ = 0;
  uint32_t flip_ = 0;
  uint32_t latches_;  // the card's until the first exchange
  uint16_t sent_mask_ = kNoMaskSent;
  bool shown_written_ = false;
};

}  // namespace pc
