#include "platform/host/sdl/server_stretch.h"

#include <array>
#include <cmath>
#include <numeric>

#include "platform/host/host.h"

namespace host::sdl {

namespace {

constexpr int64_t kOne = 65536;  // 1.0 in 16.16 fixed point

// The step and offset that put the window pixel centre x + 0.5 at
// x * from / to plus half of the smallest fraction that can have (1 / q for
// from / to = p / q in lowest terms), the middle of the picture pixel's
// margin; then nearby offsets, for the step's rounding.
std::optional<std::array<int32_t, 2>> FindStep(int from, int to) {
  const auto step = static_cast<int32_t>(std::llround(static_cast<double>(from) * kOne / to));
  const int q = to / std::gcd(from, to);
  const double ideal = kOne * (0.5 / q - 0.5 * from / to);
  for (const int nudge : {0, -16, 16, -64, 64, -256, 256}) {
    const auto offset = static_cast<int32_t>(std::llround(ideal) + nudge);
    if (StretchesExactly(from, to, step, offset)) return std::array<int32_t, 2>{step, offset};
  }
  return std::nullopt;
}

}  // namespace

bool StretchesExactly(int from, int to, int32_t step, int32_t offset) {
  for (int first = 0; first < to; ++first) {
    const int64_t centre = int64_t{first} * kOne + kOne / 2;
    const int64_t product = int64_t{step} * centre + int64_t{offset} * kOne;
    for (const int64_t start : {product >> 16, (product + kOne / 2) >> 16}) {
      int64_t at = start - 1;
      for (int x = first; x < to; ++x, at += step) {
        if ((at >> 16) != int64_t{x} * from / to) return false;
      }
    }
  }
  return true;
}

std::optional<StretchTransform> ExactServerStretch(int w, int h) {
  if (w <= 0 || h <= 0) return std::nullopt;
  const auto columns = FindStep(kScreenWidth, w);
  const auto rows = columns ? FindStep(kScreenHeight, h) : std::nullopt;
  if (!rows) return std::nullopt;
  return StretchTransform{(*columns)[0], (*columns)[1], (*rows)[0], (*rows)[1]};
}

}  // namespace host::sdl
