// atol as the DOS program's 32-bit long had it, and ASCII upper-casing.
#include "saver/core/text_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace saver {
namespace {

// Values too large for 32 bits are kept modulo 4294967296: 99999999999 less 23 times that is
// 1215752191. A sign counts only directly before a digit, so "- 5" gives 0.
TEST(LongFromDecimal, ReadsLeadingDigitsLikeAtol) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"30", 30},
      {"-350", -350},
      {"+12", 12},
      {"  \t42", 42},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"- 5", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", INT32_MIN},  // wraps
      {"4294967296", 0},
      {"4294967301", 5},
      {"99999999999", 1215752191},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LongFromDecimal(c.text), c.value) << '"' << c.text << '"';
  }
}

// The characters @, ` and { sit right beside the letter ranges and catch an off-by-one bound; the
// byte 0xE4 lies outside ASCII and must stay.
TEST(UpperCaseInPlace, ChangesOnlyAsciiLetters) {
  std::string text = "-f30 -test Zz{}@`\xe4";
  UpperCaseInPlace(text.data());
  EXPECT_EQ(text, "-F30 -TEST ZZ{}@`\xe4");
}

}  // namespace
}  // namespace saver
