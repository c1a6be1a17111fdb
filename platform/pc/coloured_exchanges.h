// A string of XCHGs of one CPU byte with bytes of one segment, between which
// the program changes nothing on the card but the set/reset colour and the
// bit mask: how single pixels of their own colours are plotted.
//
// As for MaskedExchanges, each colour's exchange with bit mask FFh has one
// fixed effect (worked out once for all 16 colours, from the registers the
// string starts with), and a bit mask narrows it. The card hears of the
// latches, the shown-page flag, the last colour and the last bit mask at
// the end, through the OUTs the plain string would have made last; nothing
// may look at the card or write to it while this lives.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/machine_vga.h"
#include "platform/pc/masked_exchanges.h"
#include "platform/pc/memory.h"
#include "platform/pc/vga.h"

namespace pc {

class ColouredExchanges {
 public:
  ColouredExchanges(uint16_t segment, uint8_t value);
  ~ColouredExchanges();
  ColouredExchanges(const ColouredExchanges&) = delete;
  ColouredExchanges& operator=(const ColouredExchanges&) = delete;

  // OUT 3CEh with index 0 low and `colour` high, OUT 3CEh with index 8 low
  // and `mask` high, then XCHG with the byte at segment:offset. The
  // object's state is copied into locals by the caller's loop only if it
  // is inlined there, so this is forced inline.
  [[gnu::always_inline]] void Exchange(uint16_t offset, uint8_t colour, uint8_t mask) {
    const ExchangeEffect& whole = effects_[colour & 0x0F];
    const uint32_t bits = ReplicateByte(mask);
    const uint32_t keep = whole.keep | ~bits;
    const uint32_t flip = whole.flip & bits;
    colour_ = colour;
    mask_ = mask;
    sent_ = true;
    if (offset - hidden_.first < hidden_.count) [[likely]] {
      uint32_t& word = planes_[window_base_ + offset];
      latches_ = word;
      word = (word & keep) ^ flip;
      return;
    }
    ExchangeElsewhere(offset, keep, flip);
  }

 private:
  // A byte of the shown page, or outside the video window, where nothing
  // answers and the card is not reached.
  void ExchangeElsewhere(uint16_t offset, uint32_t keep, uint32_t flip);

  Vga& vga_;
  uint32_t* planes_;
  uint32_t window_base_;  // segment x 16 - A0000h: a hidden offset plus this is its plane offset
  MaskedExchanges::OffsetRange hidden_;
  uint16_t segment_;
  uint8_t value_;
  std::array<ExchangeEffect, 16> effects_{};  // each colour's exchange with bit mask FFh
  uint32_t latches_;                          // the card's until the first exchange
  uint8_t colour_ = 0;
  uint8_t mask_ = 0;
  bool sent_ = false;
  bool shown_written_ = false;
};

}  // namespace pc
