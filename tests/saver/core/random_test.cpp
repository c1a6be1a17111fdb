// random(n) over the classic 15-bit rand(): rand() * n / 32768.
#include "saver/core/random.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/dos/dos.h"

namespace saver {
namespace {

// The product needs more than 16 bits: 10982 * 3600 is 39535200, and over 32768 that is 1206.5,
// cut to 1206.
TEST(Random, ScalesTheRunTimesRandByTheBound) {
  dos::srand(1);  // rand() then gives 346, 130, 10982, 1090
  EXPECT_EQ(random(3600), 38);
  EXPECT_EQ(random(3600), 14);
  EXPECT_EQ(random(3600), 1206);
  EXPECT_EQ(random(3600), 119);
}

// 15301 * -100 / 32768 is about -46.7, giving -46 where rounding down would give -47.
TEST(Random, ANegativeBoundTruncatesTowardZero) {
  dos::srand(12345);  // rand() then gives 15301, 24996
  EXPECT_EQ(random(-100), -46);
  EXPECT_EQ(random(-100), -76);
}

TEST(Random, StaysInRangeAndCoversIt) {
  dos::srand(7);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(random(1), 0);
  }
  std::array<int, 2> halves{};
  for (int i = 0; i < 20000; ++i) {
    const int16_t value = random(2);
    ASSERT_TRUE(value == 0 || value == 1) << value;
    ++halves[static_cast<size_t>(value)];
  }
  // The standard deviation is about 71, so 300 allows roughly four of them.
  EXPECT_NEAR(halves[0], 10000, 300);
  std::array<bool, 3600> seen{};
  for (int i = 0; i < 100000; ++i) {
    const int16_t value = random(3600);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 3600);
    seen[static_cast<size_t>(value)] = true;
  }
  // Each value owns 9 or 10 of the 32768 rand() results, about 27 hits in 100000 draws.
  for (size_t value = 0; value < seen.size(); ++value) {
    EXPECT_TRUE(seen[value]) << value;
  }
}

}  // namespace
}  // namespace saver
