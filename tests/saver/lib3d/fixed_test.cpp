/*
 * Checks the fixed-point arithmetic, in which 65536 stands for 1.0 and angles count tenths of a
 * degree, against worked values and the C library's cosine.
 */
#include "saver/lib3d/fixed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lib3d {
namespace {

TEST(CosSin, GivesTheTableValuesInEveryQuadrant) {
  struct Case {
    Angle angle;
    Fixed cos, sin;
  };
  const Case cases[] = {
      {0, 65536, 0},         {1, 65536, 114},        {450, 46341, 46341},   {900, 0, 65536},
      {1800, -65536, 0},     {2700, 0, -65536},      {3599, 65536, -114},   {3600, 65536, 0},
      {1350, -46341, 46341}, {2250, -46341, -46341}, {3150, 46341, -46341},
  };
  for (const Case& c : cases) {
    // No case expects 1, so an output that CosSin left unwritten would show.
    Fixed cos = 1, sin = 1;
    CosSin(c.angle, cos, sin);
    EXPECT_EQ(cos, c.cos) << c.angle;
    EXPECT_EQ(sin, c.sin) << c.angle;
  }
}

TEST(CosTable, HoldsRoundedCosinesOfEveryTenthOfADegree) {
  const Fixed first[] = {65536, 65536, 65536, 65535, 65534, 65534};
  const Fixed last[] = {572, 458, 343, 229, 114, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(CosTable[i], first[i]) << i;
    EXPECT_EQ(CosTable[895 + i], last[i]) << 895 + i;
  }
  for (int i = 0; i < kCosTableSize; ++i) {
    EXPECT_EQ(CosTable[i], std::lround(std::cos(i * 6.283185307179586 / 3600.0) * 65536.0)) << i;
  }
  // 901 entries of 4 bytes: angles 0 to 900 with both ends, so 90 degrees has its own entry.
  EXPECT_EQ(sizeof CosTable, 3604u);
}

TEST(FixedMul, RoundsTiesTowardPlusInfinity) {
  struct Case {
    Fixed a, b, product;
  };
  // Products are divided by 65536: 1 x 32768 is 0.5 and gives 1, -1 x 32768 is -0.5 and gives 0.
  // The last case, 32767.0 x 2.0, exceeds 32 bits and wraps to a negative value.
  const Case cases[] = {
      {65536, 65536, 65536},
      {1, 32768, 1},
      {-1, 32768, 0},
      {-1, 32769, -1},
      {-65536, 3 << 15, -98304},
      {0x7FFF0000, 0x20000, -0x20000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedMul(c.a, c.b), c.product) << c.a << " x " << c.b;
  }
}

TEST(NormalizeAngle, AddsOrSubtractsOneTurnAtMost) {
  // One turn is 3600, so 5399 becomes 1799 and both 3600 and -3600 become 0.
  const Angle cases[][2] = {{-10, 3590},  {3600, 0},  {5399, 1799}, {0, 0},
                            {3599, 3599}, {-3600, 0}, {7199, 3599}};
  for (const auto& c : cases) {
    Angle a = c[0];
    NormalizeAngle(a);
    EXPECT_EQ(a, c[1]) << c[0];
  }
}

TEST(TruncateToInt32, TruncatesTowardZeroKeepingTheLow32Bits) {
  EXPECT_EQ(TruncateToInt32(-45.9), -45);
  EXPECT_EQ(TruncateToInt32(572.96), 572);
  EXPECT_EQ(TruncateToInt32(-0.99), 0);
  EXPECT_EQ(TruncateToInt32(4294967301.5), 5);          // 2^32 + 5
  EXPECT_EQ(TruncateToInt32(2147483648.0), INT32_MIN);  // wraps, no saturation
  EXPECT_EQ(TruncateToInt32(1e30), 0);                  // beyond 64 bits: integer indefinite
  EXPECT_EQ(TruncateToInt32(std::nan("")), 0);
}

}  // namespace
}  // namespace lib3d
