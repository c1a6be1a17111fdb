// The DAC's colour registers and the EGA colours they start with.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host/host.h"

namespace pc {

constexpr int kDacRegisters = 256;
constexpr int kEgaColours = 64;

// One DAC register: red, green, blue, 6 bits each (0..63).
using DacColour = std::array<uint8_t, 3>;

// The EGA's 64 colours, numbered rgbRGB: bits 0-2 add two thirds of blue,
// green, red, bits 3-5 one third. In the DAC's 6-bit units a component is
// 42 x primary + 21 x secondary, so bit pair 11 gives full intensity 63.
constexpr DacColour EgaColour(int number) {
  const auto component = [number](int primary_bit, int secondary_bit) {
    return static_cast<uint8_t>(42 * ((number >> primary_bit) & 1) +
                                21 * ((number >> secondary_bit) & 1));
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}

// After setting a 16-colour mode the BIOS loads the EGA colours into
// registers 0..63; the rest stay black.
constexpr std::array<DacColour, kDacRegisters> EgaDefaultDac() {
  std::array<DacColour, kDacRegisters> dac{};
  for (int i = 0; i < kEgaColours; ++i) dac[i] = EgaColour(i);
  return dac;
}

// The DAC drives each gun from 6 bits; a modern 8-bit channel repeats the top
// two bits in its two low bits, so 0 stays 0 and 63 becomes a full 255.
constexpr uint8_t DacComponentTo8Bit(uint8_t six_bit) {
  return static_cast<uint8_t>((six_bit << 2) | (six_bit >> 4));
}

constexpr host::Rgb DacColourTo8Bit(const DacColour& colour) {
  return {DacComponentTo8Bit(colour[0]), DacComponentTo8Bit(colour[1]),
          DacComponentTo8Bit(colour[2])};
}

}  // namespace pc
