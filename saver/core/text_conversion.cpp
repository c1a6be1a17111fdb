/*
 * Reads decimal numbers and upper-cases letters by plain character ranges, so no locale setting
 * changes the result.
 */
#include "saver/core/text_conversion.h"

namespace saver {

namespace {
bool IsWhiteSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

int32_t LongFromDecimal(const char* text) {
  while (IsWhiteSpace(*text)) {
    ++text;
  }
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') {
    ++text;
  }
  uint32_t magnitude = 0;
  for (; IsDigit(*text); ++text) {
    magnitude = magnitude * 10u + static_cast<uint32_t>(*text - '0');
  }
  // Negating while still unsigned avoids signed overflow: for "-2147483648", 0 minus 2147483648
  // wraps to 2147483648, which becomes the lowest int32_t.
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void UpperCaseInPlace(char* text) {
  for (; *text != '\0'; ++text) {
    *text = UpperAscii(*text);
  }
}

}  // namespace saver
