// itoa and ltoa as the classic C library wrote them.
#include <type_traits>

#include "platform/dos/dos.h"

namespace dos {

namespace {

constexpr int kMinRadix = 2, kMaxRadix = 36;

template <typename Signed>
char* IntegerText(Signed value, char* buffer, int radix) {
  using Unsigned = std::make_unsigned_t<Signed>;
  if (radix < kMinRadix || radix > kMaxRadix) {
    buffer[0] = '\0';
    return buffer;
  }
  const bool negative = radix == 10 && value < 0;
  // Two's complement negation in unsigned arithmetic, so the most negative
  // value has its magnitude too.
  Unsigned magnitude = negative ? static_cast<Unsigned>(Unsigned{0} - static_cast<Unsigned>(value))
                                : static_cast<Unsigned>(value);
  char digits[sizeof(Unsigned) * 8];
  int count = 0;
  do {
    digits[count++] =
        "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % static_cast<Unsigned>(radix)];
    magnitude = static_cast<Unsigned>(magnitude / static_cast<Unsigned>(radix));
  } while (magnitude != 0);
  char* out = buffer;
  if (negative) *out++ = '-';
  while (count > 0) *out++ = digits[--count];
  *out = '\0';
  return buffer;
}

}  // namespace

char* itoa(int value, char* buffer, int radix) {
  return IntegerText(value, buffer, radix);
}

char* ltoa(long value, char* buffer, int radix) {
  return IntegerText(value, buffer, radix);
}

}  // namespace dos
