// The classic DOS compilers' rand: a 32-bit linear congruential generator
// of which rand returns bits 16..30, so random (n) gives the same numbers on
// every host.
#include "platform/dos/dos.h"

namespace dos {

namespace {

constexpr uint32_t kMultiplier = 22695477;
constexpr uint32_t kIncrement = 1;

uint32_t seed = 1;

}  // namespace

int rand() {
  seed = static_cast<uint32_t>(seed * kMultiplier + kIncrement);
  return static_cast<int>((seed >> 16) & kRandMax);
}

void srand(unsigned new_seed) {
  seed = static_cast<uint32_t>(new_seed);
}

}  // namespace dos
