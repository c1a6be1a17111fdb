// Scan-out: the CRTC reads the shown page from the display start, 80 bytes a
// row for 350 rows, and each pixel's four plane bits form its colour number;
// the attribute palette and the DAC give that number its colour.
#include <bit>
#include <cstring>

#include "platform/pc/vga.h"

namespace pc {

namespace {

// A plane byte spread to eight pixel bytes of 0 or 1, leftmost pixel (bit 7)
// first in memory, so one lookup per plane builds eight pixels at once.
constexpr std::array<uint64_t, 256> MakePixelSpread() {
  std::array<uint64_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    std::array<uint8_t, 8> pixels{};
    for (int x = 0; x < 8; ++x) pixels[x] = static_cast<uint8_t>((value >> (7 - x)) & 1);
    table[value] = std::bit_cast<uint64_t>(pixels);
  }
  return table;
}

constexpr std::array<uint64_t, 256> kPixelSpread = MakePixelSpread();

// Eight colour numbers from one plane word: plane p supplies bit p.
uint64_t EightPixels(uint32_t planes) {
  return kPixelSpread[planes & 0xFF] | (kPixelSpread[(planes >> 8) & 0xFF] << 1) |
         (kPixelSpread[(planes >> 16) & 0xFF] << 2) | (kPixelSpread[planes >> 24] << 3);
}

void StoreEightPixels(uint8_t* pixels, uint32_t planes) {
  const uint64_t eight = EightPixels(planes);
  std::memcpy(pixels, &eight, sizeof eight);
}

// Groups compared at once (a divisor of 64 and of 80), each chunk's
// differing words as bits: branches only on the few that changed.
constexpr int kCompareGroups = 16;

unsigned DifferingWords(const uint32_t* words, const uint32_t* copy) {
  uint32_t any = 0;
  for (int i = 0; i < kCompareGroups; ++i) any |= words[i] ^ copy[i];
  if (any == 0) return 0;
  unsigned differing = 0;
  for (int i = 0; i < kCompareGroups; ++i) differing |= unsigned{words[i] != copy[i]} << i;
  return differing;
}

// Serials of the process's scans over pictures, from 1 on: no two pictures
// share one, whichever card scanned them.
uint64_t NextScanSerial() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

void Vga::ScanOut(host::Picture& out) const {
  uint8_t* pixels = out.pixels.data();
  for (uint16_t i = 0; i < kPageBytes; ++i) {
    // The CRTC's address counter is 16 bits and wraps at the end of the planes.
    StoreEightPixels(pixels, memory_[static_cast<uint16_t>(display_start_ + i)]);
    pixels += host::kGroupWidth;
  }
  ScanColours(out);
  out.serial = 0;
  out.scanned_over = 0;
  shown_page_written_ = false;
}

void Vga::ScanOutChanges(host::Picture& out, PageWords& scanned) const {
  const bool whole = out.serial == 0;
  std::array<uint32_t, kBytesPerRow> wrapped_row;
  for (int row = 0; row < host::kScreenHeight; ++row) {
    const auto first = static_cast<uint16_t>(display_start_ + row * kBytesPerRow);
    const uint32_t* words = &memory_[first];
    if (first > kPlaneBytes - kBytesPerRow) {  // the row wraps at the end of the planes
      for (uint16_t i = 0; i < kBytesPerRow; ++i) {
        wrapped_row[i] = memory_[static_cast<uint16_t>(first + i)];
      }
      words = wrapped_row.data();
    }
    uint32_t* copy = &scanned[static_cast<std::size_t>(row) * kBytesPerRow];
    uint8_t* pixels = &out.pixels[static_cast<std::size_t>(row) * host::kScreenWidth];
    host::RowGroups& marks = out.changed[static_cast<std::size_t>(row)];
    marks = {};
    for (int chunk = 0; chunk < kBytesPerRow; chunk += kCompareGroups) {
      unsigned differing = whole ? (1u << kCompareGroups) - 1 : DifferingWords(words + chunk, copy + chunk);
      if (differing == 0) continue;
      marks[static_cast<std::size_t>(chunk / 64)] |= uint64_t{differing} << (chunk % 64);
      for (; differing != 0; differing &= differing - 1) {
        const int group = chunk + std::countr_zero(differing);
        copy[group] = words[group];
        StoreEightPixels(pixels + group * host::kGroupWidth, words[group]);
      }
    }
  }
  ScanColours(out);
  out.scanned_over = out.serial;
  out.serial = NextScanSerial();
  shown_page_written_ = false;
}

void Vga::ScanColours(host::Picture& out) const {
  for (int colour = 0; colour < kPaletteEntries; ++colour) {
    out.colours[colour] = DacColourTo8Bit(dac_[palette_[colour]]);
  }
}

}  // namespace pc
