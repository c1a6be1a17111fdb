/*
 * Checks Normalize, Length and Dot on whole-number inputs: (3, 0, 4) has length 5 and scales to
 * (0.6, 0, 0.8), while a zero vector, which has no direction, must stay zero.
 */
#include "saver/lib3d/vector.h"

#include <gtest/gtest.h>

namespace lib3d {
namespace {

TEST(Vector, NormalizeScalesToUnitLengthAndLeavesZeroAlone) {
  const Vector vector;
  Triple v{3, 0, 4};
  vector.Normalize(v);
  EXPECT_DOUBLE_EQ(v.x, 0.6);
  EXPECT_DOUBLE_EQ(v.y, 0.0);
  EXPECT_DOUBLE_EQ(v.z, 0.8);
  Triple zero{};
  vector.Normalize(zero);
  EXPECT_EQ(zero.x, 0.0);
  EXPECT_EQ(zero.y, 0.0);
  EXPECT_EQ(zero.z, 0.0);
}

TEST(Vector, LengthAndDot) {
  const Vector vector;
  EXPECT_DOUBLE_EQ(vector.Length({2, 3, 6}), 7.0);
  EXPECT_DOUBLE_EQ(vector.Dot({1, 2, 3}, {-4, 5, 6}), 24.0);
}

}  // namespace
}  // namespace lib3d
