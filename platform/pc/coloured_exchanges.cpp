#include "platform/pc/coloured_exchanges.h"

#include "platform/pc/ports.h"

namespace pc {

ColouredExchanges::ColouredExchanges(uint16_t segment, uint8_t value)
    : vga_(detail::MachineVga()),
      planes_(vga_.memory_.data()),
      window_base_((static_cast<uint32_t>(segment) << 4) - detail::kVideoWindow),
      hidden_(MaskedExchanges::HiddenOffsets(segment, vga_.display_start_)),
      segment_(segment),
      value_(value),
      latches_(vga_.latches_) {
  WriteState whole = vga_.write_;
  whole.bit_mask = 0xFFFFFFFFu;
  for (uint8_t colour = 0; colour < effects_.size(); ++colour) {
    whole.set_reset = ExpandPlaneBits(colour);
    effects_[colour] = EffectOfExchange(whole, value);
  }
}

// The card ends as the plain string would leave it: the last exchange's
// read in the latches, the shown-page flag, and the last colour and bit
// mask sent, the bit mask's OUT last.
ColouredExchanges::~ColouredExchanges() {
  if (!sent_) {
    return;
  }
  vga_.latches_ = latches_;
  vga_.shown_page_written_ = vga_.shown_page_written_ || shown_written_;
  outport(0x3CE, static_cast<uint16_t>(colour_ << 8 | kSetReset));
  outport(0x3CE, static_cast<uint16_t>(mask_ << 8 | kBitMask));
}

void ColouredExchanges::ExchangeElsewhere(uint16_t offset, uint32_t keep, uint32_t flip) {
  const uint32_t linear = detail::LinearAddress(segment_, offset);
  if (!detail::InVideoWindow(linear)) {
    xchgb(segment_, offset, value_);
    return;
  }
  const uint16_t at = detail::VideoOffset(linear);
  const uint32_t old = planes_[at];
  planes_[at] = (old & keep) ^ flip;
  latches_ = old;
  shown_written_ |= static_cast<uint16_t>(at - vga_.display_start_) < kPageBytes;
}

}  // namespace pc
