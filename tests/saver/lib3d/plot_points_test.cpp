// The point plotters' clip test, against the plain four comparisons.
#include "saver/lib3d/plot_points.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "saver/lib3d/draw_state.h"
#include "tests/saver/lib3d/lib3d_fixture.h"

namespace lib3d {
namespace {

using lib3d_test::InkCount;
using lib3d_test::PixelAt;

bool Inside(const Rect& r, int x, int y) {
  return y >= r.top && y <= r.bottom && x >= r.left && x <= r.right;
}

class PlotPointsTest : public lib3d_test::Lib3dTest {};

// Points on, just inside and just outside every edge, and at the ends of
// the 16-bit range, plotted through rectangles that are wide, one pixel,
// empty either way and touching the screen's edges.
TEST_F(PlotPointsTest, PlotsExactlyThePointsInsideTheClipRectangle) {
  const Rect rects[] = {{0, 0, 639, 349},    {8, 50, 15, 60},    {300, 100, 300, 100},
                        {100, 100, 99, 200}, {0, 200, 639, 199}, {620, 340, 639, 349}};
  for (const Rect& rect : rects) {
    SCOPED_TRACE(::testing::Message()
                 << rect.left << "," << rect.top << " " << rect.right << "," << rect.bottom);
    std::vector<ColouredScreenPoint> points;
    const int xs[] = {rect.left - 1, rect.left,      rect.left + 1, rect.right - 1,
                      rect.right,    rect.right + 1, -32768,        32767};
    const int ys[] = {rect.top - 1, rect.top,        rect.top + 1, rect.bottom - 1,
                      rect.bottom,  rect.bottom + 1, -32768,       32767};
    for (int x : xs) {
      for (int y : ys) {
        points.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<uint8_t>(1 + points.size() % 15)});
      }
    }
    ClipRect = rect;
    PlotColouredPoints({points.data(), static_cast<int16_t>(points.size()), 5});
    ClipRect = {0, 0, 639, 349};
    std::vector<ColouredScreenPoint> inside;
    for (const ColouredScreenPoint& p : points) {
      if (Inside(rect, p.x, p.y)) inside.push_back(p);
    }
    // Later points over earlier ones at the same pixel, as plotted in order.
    for (const ColouredScreenPoint& p : inside) {
      uint8_t last = 0;
      for (const ColouredScreenPoint& q : inside) {
        if (q.x == p.x && q.y == p.y) last = q.colour;
      }
      EXPECT_EQ(PixelAt(0, p.x, p.y), last) << p.x << "," << p.y;
    }
    int distinct = 0;
    for (std::size_t i = 0; i < inside.size(); ++i) {
      bool first = true;
      for (std::size_t j = 0; j < i; ++j) {
        first &= inside[j].x != inside[i].x || inside[j].y != inside[i].y;
      }
      distinct += first;
    }
    EXPECT_EQ(InkCount(0), distinct);
    ClipRect = rect;
    ErasePoints({points.data(), static_cast<int16_t>(points.size()), 5});
    EXPECT_EQ(InkCount(0), 0);
  }
}

}  // namespace
}  // namespace lib3d
