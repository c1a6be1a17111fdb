/*
 * Scales rand() by multiplying before dividing: 16384 with n = 10 gives 5.
 */
#include "saver/core/random.h"

#include "platform/dos/dos.h"

namespace saver {

int16_t random(int16_t n) {
  const int32_t product = static_cast<int32_t>(dos::rand()) * static_cast<int32_t>(n);
  return static_cast<int16_t>(product / 32768);
}

}  // namespace saver
