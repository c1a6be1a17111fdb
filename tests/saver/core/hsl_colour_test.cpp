// The HLS-to-RGB conversion of the palette code.
#include "saver/core/hsl_colour.h"

#include <gtest/gtest.h>

namespace saver {
namespace {

TEST(HslToRgb, ConvertsTheStandardModel) {
  struct Case {
    double h, s, l;
    double r, g, b;
  };
  const Case cases[] = {
      {0.0, 1.0, 0.5, 1.0, 0.0, 0.0},         // red
      {1.0 / 3, 1.0, 0.5, 0.0, 1.0, 0.0},     // green
      {2.0 / 3, 1.0, 0.5, 0.0, 0.0, 1.0},     // blue
      {1.0 / 6, 1.0, 0.5, 1.0, 1.0, 0.0},     // yellow
      {0.7, 0.0, 0.3, 0.3, 0.3, 0.3},         // no saturation: grey of the lightness
      {0.25, 0.8, 0.0, 0.0, 0.0, 0.0},        // no lightness: black
      {0.5, 0.5, 0.25, 0.125, 0.375, 0.375},  // l <= 0.5: q = l (1 + s)
      {0.75, 0.5, 0.75, 0.75, 0.625, 0.875},  // l > 0.5: q = l + s - l s
      {0.05, 1.0, 0.5, 1.0, 0.3, 0.0},        // rising green in the red sextant
      {0.95, 1.0, 0.5, 1.0, 0.0, 0.3},        // falling blue in the last sextant
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << ' ' << c.s << ' ' << c.l);
    double r = -1, g = -1, b = -1;
    HslToRgb(c.h, c.s, c.l, r, g, b);
    EXPECT_NEAR(r, c.r, 1e-12);
    EXPECT_NEAR(g, c.g, 1e-12);
    EXPECT_NEAR(b, c.b, 1e-12);
  }
}

TEST(HslToRgb, AHueOfOneLeavesTheOutputs) {
  double r = 0.1, g = 0.2, b = 0.3;
  HslToRgb(1.0, 1.0, 0.5, r, g, b);
  EXPECT_EQ(r, 0.1);
  EXPECT_EQ(g, 0.2);
  EXPECT_EQ(b, 0.3);
}

}  // namespace
}  // namespace saver
