// The attribute controller's palette: colour number 0..15 -> DAC register.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

constexpr int kPaletteEntries = 16;

// The EGA's standard colours: the 8 dim colours, with brown (20) in place of
// dark yellow, then their bright forms 56..63.
constexpr std::array<uint8_t, kPaletteEntries> kEgaPowerOnPalette = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace pc
