// The card's power-on state and direct views of its planes.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/pc/machine_vga.h"
#include "platform/pc/vga.h"
#include "platform/pc/wide_paths.h"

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
// held in registers while the planes are stored: four words at a time (an
// SSE2 register, which every x86-64 has), then the rest one by one. The
// effect can invert bits, so no word may take it twice.
[[gnu::always_inline]] inline void ApplyExchangeEffect(ExchangeEffect effect, uint32_t* words,
                                                       uint32_t count) {
  using FourWords = uint32_t __attribute__((vector_size(16)));
  const uint32_t keep = effect.keep;
  const uint32_t flip = effect.flip;
  uint32_t i = 0;
  if (count >= 4) {
    const FourWords keep4 = {keep, keep, keep, keep};
    const FourWords flip4 = {flip, flip, flip, flip};
    for (; i + 4 <= count; i += 4) {
      FourWords four;
      std::memcpy(&four, words + i, sizeof four);
      four = (four & keep4) ^ flip4;
      std::memcpy(words + i, &four, sizeof four);
    }
  }
  for (; i < count; ++i) words[i] = (words[i] & keep) ^ flip;
}

// The effect on `rows` rows of kCount words, `stride` words apart: the
// narrow boxes (edge columns, most erase boxes) with the row's words
// unrolled.
template <uint32_t kCount>
void ApplyToNarrowRows(ExchangeEffect effect, uint32_t* words, uint32_t rows, uint32_t stride) {
  for (uint32_t row = 0; row < rows; ++row, words += stride) {
    for (uint32_t i = 0; i < kCount; ++i) words[i] = (words[i] & effect.keep) ^ effect.flip;
  }
}

// The effect on `rows` rows of `count` words, `stride` words apart.
void ApplyToRows(ExchangeEffect effect, uint32_t* words, uint32_t count, uint32_t rows,
                 uint32_t stride) {
  switch (count) {
    case 1:
      return ApplyToNarrowRows<1>(effect, words, rows, stride);
    case 2:
      return ApplyToNarrowRows<2>(effect, words, rows, stride);
    case 3:
      return ApplyToNarrowRows<3>(effect, words, rows, stride);
    default:
      for (uint32_t row = 0; row < rows; ++row) {
        ApplyExchangeEffect(effect, words + row * stride, count);
      }
  }
}

// The effects of a box row's first byte, its middle bytes and its last byte.
struct EdgedEffects {
  ExchangeEffect left;
  ExchangeEffect middle;
  ExchangeEffect right;
};

// `rows` rows of `bytes` plane words, `stride` words apart, the middle
// words four at a time.
void ApplyToEdgedRowsPlain(const EdgedEffects& e, uint32_t* words, uint32_t bytes, uint32_t rows,
                           uint32_t stride) {
  const uint32_t last = bytes - 1;
  for (uint32_t row = 0; row < rows; ++row, words += stride) {
    words[0] = (words[0] & e.left.keep) ^ e.left.flip;
    ApplyExchangeEffect(e.middle, words + 1, bytes - 2);
    words[last] = (words[last] & e.right.keep) ^ e.right.flip;
  }
}

// Rows of kBytes words, two words at a time as one 64-bit word, each
// word's effect in its half of two arrays: the row's loop has no branch
// and a fixed length, which the compiler unrolls, the arrays held in
// registers.
template <uint32_t kBytes>
void ApplyToEdgedRowsOf(const EdgedEffects& e, uint32_t* words, uint32_t rows, uint32_t stride) {
  constexpr uint32_t kPairs = (kBytes + 1) / 2;
  uint32_t keep[2 * kPairs], flip[2 * kPairs];
#pragma GCC unroll 16
  for (uint32_t i = 0; i < 2 * kPairs; ++i) {
    const ExchangeEffect& effect = i == 0 ? e.left : i == kBytes - 1 ? e.right : e.middle;
    keep[i] = effect.keep;
    flip[i] = effect.flip;
  }
  uint64_t keepPairs[kPairs], flipPairs[kPairs];
  std::memcpy(keepPairs, keep, sizeof keepPairs);
  std::memcpy(flipPairs, flip, sizeof flipPairs);
  for (uint32_t row = 0; row < rows; ++row, words += stride) {
#pragma GCC unroll 8
    for (uint32_t i = 0; i < kBytes / 2; ++i) {
      uint64_t pair;
      std::memcpy(&pair, words + 2 * i, sizeof pair);
      pair = (pair & keepPairs[i]) ^ flipPairs[i];
      std::memcpy(words + 2 * i, &pair, sizeof pair);
    }
    if (kBytes % 2 != 0) {
      words[kBytes - 1] = (words[kBytes - 1] & keep[kBytes - 1]) ^ flip[kBytes - 1];
    }
  }
}

using EdgedRows = void (*)(const EdgedEffects&, uint32_t*, uint32_t, uint32_t);

template <uint32_t... kBytes>
constexpr std::array<EdgedRows, sizeof...(kBytes)> EdgedRowsOf(
    std::integer_sequence<uint32_t, kBytes...>) {
  return {&ApplyToEdgedRowsOf<kBytes + 2>...};
}

// The rows of 2 to 16 words (the erase boxes) through their own loops, the
// wider ones through the general one.
constexpr uint32_t kFixedRowWords = 16;
constexpr auto kEdgedRowsOf =
    EdgedRowsOf(std::make_integer_sequence<uint32_t, kFixedRowWords - 1>());

void ApplyToEdgedRowsNarrowOrPlain(const EdgedEffects& e, uint32_t* words, uint32_t bytes,
                                   uint32_t rows, uint32_t stride) {
  if (bytes <= kFixedRowWords) {
    kEdgedRowsOf[bytes - 2](e, words, rows, stride);
    return;
  }
  ApplyToEdgedRowsPlain(e, words, bytes, rows, stride);
}

#if defined(__x86_64__)

constexpr uint32_t kWideRowWords = 16;

// Rows of up to 16 words, each one masked load, one three-way bitwise
// operation and one masked store with every word's effect in its lane.
[[gnu::target("avx512f")]] void ApplyToEdgedRowsWide(const EdgedEffects& e, uint32_t* words,
                                                     uint32_t bytes, uint32_t rows,
                                                     uint32_t stride) {
  const auto lanes = static_cast<__mmask16>((1u << bytes) - 1);
  const auto first = static_cast<__mmask16>(1);
  const auto last = static_cast<__mmask16>(1u << (bytes - 1));
  __m512i keep = _mm512_set1_epi32(static_cast<int32_t>(e.middle.keep));
  keep = _mm512_mask_mov_epi32(keep, first, _mm512_set1_epi32(static_cast<int32_t>(e.left.keep)));
  keep = _mm512_mask_mov_epi32(keep, last, _mm512_set1_epi32(static_cast<int32_t>(e.right.keep)));
  __m512i flip = _mm512_set1_epi32(static_cast<int32_t>(e.middle.flip));
  flip = _mm512_mask_mov_epi32(flip, first, _mm512_set1_epi32(static_cast<int32_t>(e.left.flip)));
  flip = _mm512_mask_mov_epi32(flip, last, _mm512_set1_epi32(static_cast<int32_t>(e.right.flip)));
  constexpr int kAndThenXor = 0x6A;  // (a & b) ^ c over the truth tables F0h, CCh, AAh
  for (uint32_t row = 0; row < rows; ++row, words += stride) {
    const __m512i old = _mm512_maskz_loadu_epi32(lanes, words);
    _mm512_mask_storeu_epi32(words, lanes, _mm512_ternarylogic_epi32(old, keep, flip, kAndThenXor));
  }
}

bool WideRowsAvailable() {
  static const bool present = __builtin_cpu_supports("avx512f");
  return present && Avx512Allowed();
}

#endif

void ApplyToEdgedRows(const EdgedEffects& e, uint32_t* words, uint32_t bytes, uint32_t rows,
                      uint32_t stride) {
#if defined(__x86_64__)
  if (bytes <= kWideRowWords && WideRowsAvailable()) {
    ApplyToEdgedRowsWide(e, words, bytes, rows, stride);
    return;
  }
#endif
  ApplyToEdgedRowsNarrowOrPlain(e, words, bytes, rows, stride);
}

// The effect of an exchange under bit mask FFh narrowed to `mask`: outside
// it every bit keeps what the read latched, itself.
ExchangeEffect Narrowed(ExchangeEffect whole, uint8_t mask) {
  const uint32_t bits = ReplicateByte(mask);
  return {whole.keep | ~bits, whole.flip & bits};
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
    ApplyToRows(effect, planes + offset, count, rows, stride);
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

// Each byte is exchanged once, so the columns' order changes nothing in the
// planes, and the byte read last is the last row's last byte, untouched
// until its own exchange.
bool Vga::ExchangeEdgedRows(uint16_t offset, uint32_t bytes, uint32_t rows, uint16_t stride,
                            uint8_t left_mask, uint8_t right_mask, uint8_t value) {
  const uint32_t span = (rows - 1) * stride + bytes;
  if (bytes < 2 || rows == 0 || (rows > 1 && bytes > stride) ||
      static_cast<uint64_t>(offset) + (static_cast<uint64_t>(rows) - 1) * stride + bytes >
          kPlaneBytes) {
    return false;
  }
  WriteState whole_state = write_;
  whole_state.bit_mask = 0xFFFFFFFFu;
  const ExchangeEffect whole = EffectOfExchange(whole_state, value);
  const EdgedEffects effects{Narrowed(whole, left_mask), whole, Narrowed(whole, right_mask)};
  latches_ = memory_[offset + span - 1];
  ApplyToEdgedRows(effects, memory_.data() + offset, bytes, rows, stride);
  if (TouchesShownPage(offset, span)) {
    for (uint32_t row = 0; row < rows; ++row) {
      shown_page_written_ |= TouchesShownPage(offset + row * stride, bytes);
    }
  }
  return true;
}

// Whether `count` bytes from plane offset `first` on (wrapping at 64 KB)
// reach into the kPageBytes from the display start.
bool Vga::TouchesShownPage(uint32_t first, uint32_t count) const {
  const uint32_t from_start = static_cast<uint16_t>(first - display_start_);
  return from_start < kPageBytes || from_start + count > kPlaneBytes;
}

}  // namespace pc
