// 16.16 fixed point, angles in tenths of a degree and the quarter-turn cosine
// table: the integer arithmetic of the camera matrix, the projection and the
// wing geometry. Floating point appears only in the conversions below.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>

namespace lib3d {

// A signed 16.16 number: 1.0 is 0x10000.
using Fixed = int32_t;
// Tenths of a degree; a full turn is 3600.
using Angle = int16_t;

constexpr Fixed kFixedOne = 0x10000;
constexpr Angle kFullTurn = 3600;
constexpr int kCosTableSize = 901;

// The 64-bit product plus one half, shifted back: ties round toward plus
// infinity. The result keeps the low 32 bits, as the 386's SHRD did.
constexpr Fixed FixedMul(Fixed a, Fixed b) {
  const int64_t product = static_cast<int64_t>(a) * b + 0x8000;
  return static_cast<Fixed>(static_cast<uint32_t>(static_cast<uint64_t>(product >> 16)));
}

constexpr double FixedToDouble(Fixed value) {
  return value / 65536.0;
}

// The FPU's truncating store of a double (or of a value still in an 80-bit
// register) to a 64-bit integer, keeping the low 32 bits. Values outside the
// 64-bit range store the "integer indefinite" 8000000000000000h, whose low
// half is 0.
template <std::floating_point Real>
constexpr int32_t TruncateToInt32(Real value) {
  constexpr Real kTwoTo63 = 9223372036854775808.0;
  if (!(value > -kTwoTo63 && value < kTwoTo63)) {
    return 0;
  }
  return static_cast<int32_t>(
      static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value))));
}

namespace detail {

// cos x by its Taylor series; on 0..pi/2 forty terms are far below the 1/65536
// resolution of the table, so the table needs no maths library.
constexpr double TaylorCos(double x) {
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n < 40; ++n) {
    term = -term * x * x / ((2.0 * n - 1.0) * (2.0 * n));
    sum += term;
  }
  return sum;
}

constexpr std::array<Fixed, kCosTableSize> MakeCosTable() {
  constexpr double kRadiansPerTenth = 6.283185307179586 / 3600.0;
  std::array<Fixed, kCosTableSize> table{};
  for (int i = 0; i < kCosTableSize - 1; ++i) {
    table[i] = static_cast<Fixed>(TaylorCos(i * kRadiansPerTenth) * 65536.0 + 0.5);
  }
  table[kCosTableSize - 1] = 0;  // cos 90 degrees, exactly
  return table;
}

}  // namespace detail

// Entry i is cos (i tenths of a degree) x 65536, rounded: a quarter turn.
inline constexpr std::array<Fixed, kCosTableSize> CosTable = detail::MakeCosTable();

// Cosine and sine of an angle in 0..3600, by quadrant from the table.
void CosSin(Angle angle, Fixed& cos, Fixed& sin);

// Brings an angle into 0..3599 by adding or subtracting one full turn; each
// step is taken at most once, so inputs must lie in -3600..7199.
void NormalizeAngle(Angle& angle);

}  // namespace lib3d
