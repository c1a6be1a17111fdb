/*
 * Runs ClipLine over a table of lines against one 640 x 350 rectangle, and DifferencesFit16 at the
 * limits of its range. ClipLine changes the line in place, first moving ends onto the top and
 * bottom rows and then onto the side columns, and also hands back the ends as they stood between
 * the two passes. A rejected line must come back unchanged.
 */
#include "saver/lib3d/line_clipper.h"

#include <gtest/gtest.h>

namespace lib3d {
namespace {

TEST(ClipLine, MovesEndpointsOntoRowsThenColumns) {
  const Rect clip{0, 0, 639, 349};
  struct Case {
    LineEnds line;
    ClipResult result;
    LineEnds clipped;
    // The ends after the row pass alone. For (-10,5)-(5,-10) the second end moves to row 0 at x =
    // -5, so both ends are left of column 0 and the column pass rejects the line.
    LineEnds after_vertical;
  };
  const Case cases[] = {
      {{5, 5, 100, 200}, ClipResult::kInside, {5, 5, 100, 200}, {5, 5, 100, 200}},
      {{-20, 10, 20, 10}, ClipResult::kClipped, {0, 10, 20, 10}, {-20, 10, 20, 10}},
      {{10, -10, 10, 20}, ClipResult::kClipped, {10, 0, 10, 20}, {10, 0, 10, 20}},
      // Through the corner region: the row move lands left of the rectangle.
      {{-10, 5, 5, -10}, ClipResult::kXReject, {-10, 5, 5, -10}, {-10, 5, -5, 0}},
      {{0, 400, 50, 360}, ClipResult::kYReject, {0, 400, 50, 360}, {0, 400, 50, 360}},
      {{700, 0, 650, 300}, ClipResult::kXReject, {700, 0, 650, 300}, {700, 0, 650, 300}},
      // Truncation toward zero in both passes.
      {{-3, -1, 7, 2}, ClipResult::kClipped, {0, 0, 7, 2}, {0, 0, 7, 2}},
      {{-3, 1, 7, -2}, ClipResult::kClipped, {0, 1, 1, 0}, {-3, 1, 1, 0}},
      // Differences far beyond 16 bits still clip exactly.
      {{-30000, 100, 30000, 100},
       ClipResult::kClipped,
       {0, 100, 639, 100},
       {-30000, 100, 30000, 100}},
      {{-32768, -32768, 32767, 32767}, ClipResult::kClipped, {0, 0, 349, 349}, {0, 0, 349, 349}},
  };
  for (const Case& c : cases) {
    LineEnds line = c.line;
    LineEnds after_vertical;
    const ClipResult result = ClipLine(line, clip, after_vertical);
    EXPECT_EQ(result, c.result) << c.line.x1 << "," << c.line.y1;
    EXPECT_EQ(line.x1, c.clipped.x1) << c.line.x1 << "," << c.line.y1;
    EXPECT_EQ(line.y1, c.clipped.y1) << c.line.x1 << "," << c.line.y1;
    EXPECT_EQ(line.x2, c.clipped.x2) << c.line.x1 << "," << c.line.y1;
    EXPECT_EQ(line.y2, c.clipped.y2) << c.line.x1 << "," << c.line.y1;
    // A line rejected by rows never reaches the column pass, so its in-between ends are not
    // compared and the table's last entry for it has no effect.
    if (result != ClipResult::kYReject) {
      EXPECT_EQ(after_vertical.x1, c.after_vertical.x1) << c.line.x1 << "," << c.line.y1;
      EXPECT_EQ(after_vertical.y1, c.after_vertical.y1) << c.line.x1 << "," << c.line.y1;
      EXPECT_EQ(after_vertical.x2, c.after_vertical.x2) << c.line.x1 << "," << c.line.y1;
      EXPECT_EQ(after_vertical.y2, c.after_vertical.y2) << c.line.x1 << "," << c.line.y1;
    }
  }
}

TEST(DifferencesFit16, RejectsDifferencesBeyondSigned16Bits) {
  // 16383 + 16384 = 32767 is the largest difference that fits; the next line makes it 32768, and
  // the last falls to -2 - 32767 = -32769.
  EXPECT_TRUE(DifferencesFit16({-16384, 0, 16383, 0}));
  EXPECT_FALSE(DifferencesFit16({-16384, 0, 16384, 0}));
  EXPECT_FALSE(DifferencesFit16({0, 32767, 0, -2}));
}

}  // namespace
}  // namespace lib3d
