// The card's power-on state and direct views of its planes.
#include <algorithm>

#include "platform/pc/machine_vga.h"
#include "platform/pc/vga.h"

namespace pc {

// What the BIOS leaves after setting the 640 x 350 16-colour mode: write mode
// 0, replace, bit mask FFh, all four planes writable, the EGA colours.
Vga::Vga() : palette_(kEgaPowerOnPalette), dac_(EgaDefaultDac()) {
  graphics_[kMiscellaneous] = 0x05;  // graphics mode, planes at A000h for 64 KB
  graphics_[kColorDontCare] = 0x0F;
  graphics_[kBitMask] = 0xFF;
  sequencer_[kSequencerReset] = 0x03;  // running
  sequencer_[kClockingMode] = 0x01;    // 8-dot characters
  sequencer_[kMapMask] = 0x0F;
  sequencer_[kMemoryMode] = 0x06;  // extended memory, odd/even addressing off
  for (uint8_t index = 0; index < kGraphicsRegisters; ++index) {
    DeriveFromGraphicsRegister(static_cast<GraphicsRegister>(index), graphics_[index]);
  }
  DeriveMapMask(sequencer_[kMapMask]);
}

// The memory map caches a pointer to the machine's card; a card that goes
// away (a machine reset) must not stay cached.
Vga::~Vga() {
  if (detail::machine_vga == this) detail::machine_vga = nullptr;
}

uint8_t Vga::PlaneByte(int plane, uint16_t offset) const {
  return static_cast<uint8_t>(memory_[offset] >> (8 * (plane & 3)));
}

namespace {

// The effect on `count` plane words from `words` on, with the effect's words
// held in registers while the planes are stored.
[[gnu::always_inline]] inline void ApplyExchangeEffect(ExchangeEffect effect, uint32_t* words,
                                                       uint32_t count) {
  const uint32_t keep = effect.keep;
  const uint32_t flip = effect.flip;
  for (uint32_t i = 0; i < count; ++i) words[i] = (words[i] & keep) ^ flip;
}

}  // namespace

// Each byte of the run is read and then written on its own, so the run is
// one fixed bitwise effect applied to every byte; the latches keep the last
// byte as it was read, and the shown page is touched when the run's offsets,
// counted from the display start, reach into the first kPageBytes.
void Vga::ExchangeRun(uint16_t offset, uint32_t count, uint8_t value) {
  ExchangeRows(offset, count, 1, 0, value);
}

// Rows that cannot overlap (each shorter than the stride, all of them within
// the planes' 64 KB) are one effect too, and the byte read last is the last
// row's last byte, untouched until its own exchange. Rows that could overlap
// go one run at a time, each run's effect on what the one before left.
void Vga::ExchangeRows(uint16_t offset, uint32_t count, uint32_t rows, uint16_t stride,
                       uint8_t value) {
  if (count == 0 || rows == 0) return;
  if (rows > 1 && (count > stride || static_cast<uint64_t>(rows) * stride > kPlaneBytes)) {
    for (uint32_t row = 0; row < rows; ++row) {
      ExchangeRows(static_cast<uint16_t>(offset + row * stride), count, 1, 0, value);
    }
    return;
  }
  const ExchangeEffect effect = EffectOfExchange(write_, value);
  const auto last_row = static_cast<uint16_t>(offset + (rows - 1) * stride);
  latches_ = memory_[static_cast<uint16_t>(last_row + count - 1)];
  uint32_t* const planes = memory_.data();
  if (offset + (rows - 1) * stride + count <= kPlaneBytes) {
    for (uint32_t row = 0; row < rows; ++row) {
      ApplyExchangeEffect(effect, planes + offset + row * stride, count);
    }
    // Rows that touch the shown page are rows of a stretch that does.
    if (TouchesShownPage(offset, (rows - 1) * stride + count)) {
      for (uint32_t row = 0; row < rows; ++row) {
        shown_page_written_ |= TouchesShownPage(offset + row * stride, count);
      }
    }
    return;
  }
  for (uint32_t row = 0; row < rows; ++row) {
    const auto start = static_cast<uint16_t>(offset + row * stride);
    const uint32_t below_end = std::min(count, kPlaneBytes - start);
    ApplyExchangeEffect(effect, planes + start, below_end);
    ApplyExchangeEffect(effect, planes, count - below_end);  // past FFFFh
    shown_page_written_ |= TouchesShownPage(start, count);
  }
}

// Whether `count` bytes from plane offset `first` on (wrapping at 64 KB)
// reach into the kPageBytes from the display start.
bool Vga::TouchesShownPage(uint32_t first, uint32_t count) const {
  const uint32_t from_start = static_cast<uint16_t>(first - display_start_);
  return from_start < kPageBytes || from_start + count > kPlaneBytes;
}

}  // namespace pc
