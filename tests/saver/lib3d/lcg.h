// A small fixed generator for tests that draw many random lines or shapes:
// the same seed gives the same numbers on every run and every machine.
#pragma once

#include <cstdint>

namespace lib3d_test {

class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}

  // A number from lo to hi, both included.
  int Next(int lo, int hi) {
    state_ = state_ * 1103515245u + 12345u;
    return lo + static_cast<int>((state_ >> 8) % static_cast<uint32_t>(hi - lo + 1));
  }

 private:
  uint32_t state_;
};

}  // namespace lib3d_test
