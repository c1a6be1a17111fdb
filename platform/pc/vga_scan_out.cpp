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

}  // namespace

void Vga::ScanOut(host::Picture& out) const {
  uint8_t* pixels = out.pixels.data();
  for (uint16_t i = 0; i < kPageBytes; ++i) {
    // The CRTC's address counter is 16 bits and wraps at the end of the planes.
    const uint64_t eight = EightPixels(memory_[static_cast<uint16_t>(display_start_ + i)]);
    std::memcpy(pixels, &eight, sizeof eight);
    pixels += sizeof eight;
  }
  for (int colour = 0; colour < kPaletteEntries; ++colour) {
    out.colours[colour] = DacColourTo8Bit(dac_[palette_[colour]]);
  }
  shown_page_written_ = false;
}

}  // namespace pc
