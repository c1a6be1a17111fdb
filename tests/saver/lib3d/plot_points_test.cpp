// The point plotters' clip test, against the plain four comparisons.
#include "saver/lib3d/plot_points.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/pc/vga.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/vga_registers.h"
#include "tests/saver/lib3d/lcg.h"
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

std::vector<ColouredScreenPoint> RandomPoints(lib3d_test::Lcg& random, int count, int margin,
                                              int colour) {
  std::vector<ColouredScreenPoint> points;
  for (int i = 0; i < count; ++i) {
    points.push_back({static_cast<int16_t>(random.Next(-margin, 639 + margin)),
                      static_cast<int16_t>(random.Next(-margin, 349 + margin)),
                      static_cast<uint8_t>(colour < 0 ? random.Next(0, 15) : colour)});
  }
  return points;
}

void PlotOnPage(uint16_t segment, const std::vector<ColouredScreenPoint>& points, int colour) {
  DrawPage = segment;
  const PointList list{points.data(), static_cast<int16_t>(points.size()), 5};
  colour < 0 ? PlotColouredPoints(list) : PlotPoints(list, static_cast<uint8_t>(colour));
}

// One colour goes out once, before the first pixel inside, and its pixels
// as one string of masked exchanges: the same planes, latches and set/reset
// colour as the coloured plotter sending each pixel on its own leaves, over
// pages with ink on them, for lists of every pixel outside too.
TEST_F(PlotPointsTest, OneColourLeavesWhatEachPixelInThatColourLeaves) {
  lib3d_test::Lcg random(77);
  const pc::Vga& vga = pc::TheMachine().vga();
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    const std::vector<ColouredScreenPoint> ink = RandomPoints(random, 3000, 0, -1);
    PlotOnPage(kPage0Segment, ink, -1);
    PlotOnPage(kPage1Segment, ink, -1);
    const auto colour = static_cast<uint8_t>(round % 16);
    const int margin = round % 8 == 0 ? 3000 : 40;  // at 3000 mostly, sometimes all, outside
    std::vector<ColouredScreenPoint> points = RandomPoints(random, 1 + round * 40, margin, colour);
    if (round == 8) {
      points = {{-1, 5, colour}, {640, 5, colour}};
    }
    const uint8_t before = vga.GraphicsRegisterValue(pc::kSetReset);
    PlotOnPage(kPage0Segment, points, -1);
    const uint32_t latches = vga.Latches();
    const uint8_t after = vga.GraphicsRegisterValue(pc::kSetReset);
    SetGraphicsRegister(kSetResetRegister, before);
    RestoreVgaState();
    PlotOnPage(kPage1Segment, points, colour);
    EXPECT_EQ(vga.Latches(), latches);
    EXPECT_EQ(vga.GraphicsRegisterValue(pc::kSetReset), after);
    EXPECT_EQ(vga.GraphicsRegisterValue(pc::kBitMask), 0xFF);
    EXPECT_EQ(vga.GraphicsRegisterValue(pc::kEnableSetReset), 0);
    for (uint16_t offset = 0; offset < pc::kPageBytes; ++offset) {
      for (int plane = 0; plane < 4; ++plane) {
        ASSERT_EQ(vga.PlaneByte(plane, static_cast<uint16_t>(0x8000 + offset)),
                  vga.PlaneByte(plane, offset))
            << offset;
      }
    }
  }
  DrawPage = kPage0Segment;
}

}  // namespace
}  // namespace lib3d
