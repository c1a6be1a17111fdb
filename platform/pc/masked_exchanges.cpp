#include "platform/pc/masked_exchanges.h"

#include <algorithm>

#include "platform/pc/ports.h"

namespace pc {

// The segment reaches the window with the offsets that put it between
// A0000h and AFFFFh without passing 1 MB; the planes off the shown page are
// one stretch, wrapping at 64 KB, of which the longer part inside the
// segment's reach is taken.
MaskedExchanges::OffsetRange MaskedExchanges::HiddenOffsets(uint16_t segment,
                                                            uint16_t display_start) {
  const uint32_t base = static_cast<uint32_t>(segment) << 4;
  const uint32_t window_end = detail::kVideoWindow + detail::kVideoWindowBytes;
  const uint32_t reach_first = std::max(base, detail::kVideoWindow);
  const uint32_t reach_end = std::min(base + 0x10000u, window_end);
  if (reach_first >= reach_end) return {};
  const uint32_t hidden_first = (display_start + kPageBytes) % kPlaneBytes;
  const uint32_t hidden_end = hidden_first + (kPlaneBytes - kPageBytes);
  OffsetRange best;
  for (const uint32_t shift : {0u, kPlaneBytes}) {  // the stretch, and its part past FFFFh
    const uint32_t first = std::max(reach_first, detail::kVideoWindow + hidden_first - shift);
    const uint32_t end = std::min(reach_end, detail::kVideoWindow + hidden_end - shift);
    if (first < end && end - first > best.count) {
      best = {static_cast<uint16_t>(first - base), end - first};
    }
  }
  return best;
}

// The card ends as the plain string would leave it: the last exchange's
// read in the latches (as they were if there was none), the shown-page
// flag, and the last bit mask sent, through the same OUT the program would
// have made.
void MaskedExchanges::Finish(Vga& vga, uint16_t sent_mask, uint32_t latches, bool shown_written) {
  vga.latches_ = latches;
  vga.shown_page_written_ = vga.shown_page_written_ || shown_written;
  if (sent_mask != kNoMaskSent) outport(0x3CE, static_cast<uint16_t>(sent_mask << 8 | kBitMask));
}

void MaskedExchanges::ExchangeMasked(const uint32_t* writes, uint32_t count, OffsetRange span) {
  if (count == 0) {
    return;
  }
  const bool hidden = span.count != 0 && Hides(span);
  const bool clears = whole_byte_.keep == 0 && whole_byte_.flip == 0;
  if (hidden && clears) {
    ExchangeMaskedLoop<false, true>(writes, count);
  } else if (hidden) {
    ExchangeMaskedLoop<false, false>(writes, count);
  } else {
    ExchangeMaskedLoop<true, false>(writes, count);
  }
  SetBitMask(static_cast<uint8_t>(writes[count - 1] >> 16));
}

// The effect and the latches are held in locals as in ExchangeColumn; each
// offset is tested for the shown page and the window's ends only when
// kTested. When kClears, the exchange clears every bit under the bit mask
// on every plane (colour 0 replacing, as erasing does), so a byte becomes
// itself with the mask's bits cleared.
template <bool kTested, bool kClears>
void MaskedExchanges::ExchangeMaskedLoop(const uint32_t* writes, uint32_t count) {
  const ExchangeEffect whole = whole_byte_;
  uint32_t* const window = planes_ + window_base_;  // a hidden offset's plane word
  const OffsetRange hidden = hidden_;
  uint32_t latches = latches_;
  for (const uint32_t* write = writes; write != writes + count; ++write) {
    const auto offset = static_cast<uint16_t>(*write);
    const uint32_t bits = (*write >> 16) * 0x01010101u;  // the mask over the four planes
    const uint32_t keep = kClears ? ~bits : whole.keep | ~bits;
    const uint32_t flip = kClears ? 0 : whole.flip & bits;
    if (!kTested || offset - hidden.first < hidden.count) [[likely]] {
      uint32_t& word = window[offset];
      latches = word;
      word = (word & keep) ^ flip;
    } else {
      keep_ = keep;
      flip_ = flip;
      latches_ = latches;
      ExchangeElsewhere(offset);
      latches = latches_;
    }
  }
  latches_ = latches;
}

}  // namespace pc
