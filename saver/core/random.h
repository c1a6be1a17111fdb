// The program's only source of random numbers.
#pragma once

#include <cstdint>

namespace saver {

// A value in 0..n-1 from the C run time's 15-bit rand(): rand() * n / 32768 in
// signed 32-bit arithmetic. The scene set-up seeds the generator once per cycle.
int16_t random(int16_t n);

}  // namespace saver
