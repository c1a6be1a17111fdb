// The direct EGA/VGA drawing, checked pixel by pixel in the planes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/pc/vga.h"
#include "saver/lib3d/draw_line.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/line_clipper.h"
#include "saver/lib3d/plot_points.h"
#include "saver/lib3d/vga_registers.h"
#include "tests/saver/lib3d/lcg.h"
#include "tests/saver/lib3d/lib3d_fixture.h"

namespace lib3d {
namespace {

using lib3d_test::InkCount;
using lib3d_test::PixelAt;

// Coordinates are page pixels, not viewport ones, so pixels expected in viewport 2 include its top
// row.
struct Pixel {
  int x, y;
};

class DrawingTest : public lib3d_test::Lib3dTest {
 protected:
  // Exactly `pixels` of page 0 carry `colour`, and nothing else has ink.
  void ExpectOnly(const std::vector<Pixel>& pixels, uint8_t colour) {
    // The listed pixels must have the colour, and the ink count then leaves no room for others. So
    // the list must hold no pixel twice and the colour must not be 0; an empty list asks for a
    // blank page.
    for (const Pixel& p : pixels) {
      EXPECT_EQ(PixelAt(0, p.x, p.y), colour) << p.x << "," << p.y;
    }
    EXPECT_EQ(InkCount(0), static_cast<int>(pixels.size()));
  }

  // Both pages back to colour 0 through the kernel, as between frames.
  void ClearScreen() {
    // DrawLine leaves its function, set/reset and bit mask in the graphics controller, and without
    // this restore the kernel's clear would write through them. Viewport 0 stays selected
    // afterwards, so the caller has to select its own again.
    RestoreVgaState();
    graphics_->SelectViewport(0);
    graphics_->ClearViewport();
  }

  // With write mode 0, no logical function, a full bit mask, set/reset off and four planes
  // enabled, a byte written by the processor reaches the planes unchanged.
  void ExpectKernelRegisterState() {
    const pc::Vga& vga = pc::TheMachine().vga();
    EXPECT_EQ(vga.GraphicsRegisterValue(pc::kGraphicsMode), 0);
    EXPECT_EQ(vga.GraphicsRegisterValue(pc::kDataRotate), 0);
    EXPECT_EQ(vga.GraphicsRegisterValue(pc::kBitMask), 0xFF);
    EXPECT_EQ(vga.GraphicsRegisterValue(pc::kEnableSetReset), 0);
    EXPECT_EQ(vga.SequencerRegisterValue(pc::kMapMask), 0x0F);
  }
};

std::vector<Pixel> Row(int y, int x_from, int x_to) {
  std::vector<Pixel> row;
  for (int x = x_from; x <= x_to; ++x) row.push_back({x, y});
  return row;
}

TEST_F(DrawingTest, DrawLineClipsAndPlotsTheBresenhamPixels) {
  struct Case {
    const char* what;
    int16_t viewport;
    LineEnds line;
    std::vector<Pixel> pixels;
  };
  // From (0,0) to (4,2) the ideal rows at x 1 and 3 are 0.5 and 1.5, and these ties go to rows 1
  // and 2. In the y-major case the ideal x at rows 1 and 2 is 9.67 and 9.33, hence columns 10 and
  // 9. The last case spans 60000 columns, more than a signed 16-bit difference holds, so nothing
  // is drawn although row 5 is on the page.
  const Case cases[] = {
      {"one byte of row 10", 1, {0, 10, 7, 10}, Row(10, 0, 7)},
      {"a single point", 1, {5, 5, 5, 5}, {{5, 5}}},
      {"clipped at the left edge", 1, {-20, 10, 20, 10}, Row(10, 0, 20)},
      {"wholly below", 1, {0, 400, 50, 360}, {}},
      {"wholly right", 1, {700, 0, 650, 300}, {}},
      {"ties step along the minor axis", 1, {0, 0, 4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"drawn downward from either end", 1, {4, 2, 0, 0}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"y-major", 1, {10, 0, 9, 3}, {{10, 0}, {10, 1}, {9, 2}, {9, 3}}},
      {"relative to the viewport", 2, {0, 0, 7, 0}, Row(50, 0, 7)},
      {"differences beyond 16 bits", 1, {-30000, 5, 30000, 5}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearScreen();
    graphics_->SelectViewport(c.viewport);
    DrawLine(static_cast<int16_t>(c.line.x1), static_cast<int16_t>(c.line.y1),
             static_cast<int16_t>(c.line.x2), static_cast<int16_t>(c.line.y2), 5, 0);
    ExpectOnly(c.pixels, 5);
  }
}

TEST_F(DrawingTest, XorLinesWriteEveryPixelOnceInEveryOctant) {
  const LineEnds lines[] = {{100, 100, 30, 120},  {100, 100, 170, 130}, {100, 100, 90, 200},
                            {100, 100, 115, 180}, {8, 50, 23, 50},      {3, 0, 3, 349},
                            {0, 0, 639, 349},     {639, 0, 0, 349}};
  for (const LineEnds& l : lines) {
    // One pixel for each step along the longer axis, plus the start: 100,100 to 30,120 needs 70 +
    // 1 = 71. A pixel written twice would cancel itself under XOR and lower the count.
    const int pixels = std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)) + 1;
    auto draw = [&] {
      DrawLine(static_cast<int16_t>(l.x1), static_cast<int16_t>(l.y1), static_cast<int16_t>(l.x2),
               static_cast<int16_t>(l.y2), 15, 1);
    };
    draw();
    EXPECT_EQ(InkCount(0), pixels) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
    EXPECT_EQ(PixelAt(0, l.x1, l.y1), 15);
    EXPECT_EQ(PixelAt(0, l.x2, l.y2), 15);
    draw();  // XOR again: gone
    EXPECT_EQ(InkCount(0), 0);
  }
}

TEST_F(DrawingTest, PointPlottersSkipEntriesOutsideTheClipRectangle) {
  // Coloured entries inside 14-byte records, as the ground lights keep them.
  struct Light {
    ColouredScreenPoint onPage[2];
    uint8_t rest[4];
  };
  // Two 5-byte entries and 4 more bytes make 14. The list passes this size as its stride, which
  // leads from onPage[0] of one record to onPage[0] of the next.
  static_assert(sizeof(Light) == 14);
  // Only the first two entries may leave ink. The third lies on a valid row, so the flag in x
  // alone must put it outside.
  const Light lights[] = {
      {{{5, 5, 3}, {}}, {}},
      {{{639, 100, 7}, {}}, {}},  // on the right column
      {{{static_cast<int16_t>(NOT_VISIBLE | 5), 10, 9}, {}}, {}},
      {{{10, 350, 9}, {}}, {}},  // below the bottom row
      {{{-1, 0, 9}, {}}, {}},
  };
  const PointList list{lights, 5, sizeof(Light)};
  PlotColouredPoints(list);
  EXPECT_EQ(PixelAt(0, 5, 5), 3);
  EXPECT_EQ(PixelAt(0, 639, 100), 7);
  EXPECT_EQ(InkCount(0), 2);
  ExpectKernelRegisterState();

  // The first two points share byte 0 with the light at (5,5), so they must be written without
  // touching its bit.
  const ScreenPoint text[] = {{6, 5}, {7, 5}, {300, 200}};
  PlotPoints({text, 3, sizeof(ScreenPoint)}, 12);
  EXPECT_EQ(PixelAt(0, 6, 5), 12);
  EXPECT_EQ(PixelAt(0, 5, 5), 3);  // the neighbour in the same byte keeps its colour
  EXPECT_EQ(InkCount(0), 5);
  ExpectKernelRegisterState();

  ErasePoints(list);
  ErasePoints({text, 3, sizeof(ScreenPoint)});
  EXPECT_EQ(InkCount(0), 0);
}

TEST_F(DrawingTest, FillPolygonFillsFromLeftEdgeToRightEdgeInclusive) {
  const ScreenPoint triangle[] = {{10, 10}, {20, 30}, {0, 30}};
  EXPECT_EQ(graphics_->FillPolygon(triangle, 3, 12), 1);
  ExpectKernelRegisterState();
  for (int x = 0; x <= 21; ++x) {
    EXPECT_EQ(PixelAt(0, x, 30), x <= 20 ? 12 : 0) << x;
  }
  EXPECT_EQ(PixelAt(0, 10, 10), 12);
  EXPECT_EQ(PixelAt(0, 9, 10), 0);
  EXPECT_EQ(PixelAt(0, 11, 10), 0);
  EXPECT_EQ(PixelAt(0, 10, 9), 0);
  EXPECT_EQ(PixelAt(0, 10, 31), 0);

  // The same triangle in the other boundary direction covers the same pixels.
  const int ink = InkCount(0);
  // Filling in colour 0 leaves ink wherever this corner order misses a pixel of the first fill.
  // The triangle's area is 20 * 20 / 2 = 200, and the inclusive edges bring the pixel count above
  // that.
  const ScreenPoint reversed[] = {{0, 30}, {20, 30}, {10, 10}};
  graphics_->FillPolygon(reversed, 3, 0);
  EXPECT_EQ(InkCount(0), 0);
  EXPECT_GT(ink, 200);
}

TEST_F(DrawingTest, FillPolygonDrawsNothingForAFlatPolygon) {
  const ScreenPoint flat[] = {{0, 5}, {10, 5}, {20, 5}};
  graphics_->FillPolygon(flat, 3, 12);
  graphics_->FillPolygon(flat, 0, 12);
  EXPECT_EQ(InkCount(0), 0);
}

TEST_F(DrawingTest, FillPolygonStartsAtTheClipRectanglesTopRow) {
  graphics_->SelectViewport(2);  // top row 50
  // On the page the triangle runs from row 30 to row 70. At row 50, halfway down, its edges are at
  // x 5 and 20, so pixel 10 is inside; the last row keeps its full width, 0 to 30.
  const ScreenPoint triangle[] = {{10, -20}, {30, 20}, {0, 20}};
  graphics_->FillPolygon(triangle, 3, 4);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(PixelAt(0, x, 49), 0);
  EXPECT_EQ(PixelAt(0, 10, 50), 4);
  for (int x = 0; x <= 30; ++x) EXPECT_EQ(PixelAt(0, x, 70), 4) << x;
  EXPECT_EQ(PixelAt(0, 31, 70), 0);
}

TEST_F(DrawingTest, FillPolygonClipsAtTheViewportsColumns) {
  graphics_->DefineViewport(3, 100, 100, 200, 200, 1, 0);
  graphics_->SelectViewport(3);
  // Wider than the viewport on both sides: its side edges lie wholly outside.
  const ScreenPoint wide[] = {{-50, 10}, {150, 10}, {150, 50}, {-50, 50}};
  graphics_->FillPolygon(wide, 4, 6);
  // Columns 100 to 200 are 101 with both ends, and relative rows 10 to 50 are the 41 page rows 110
  // to 150.
  EXPECT_EQ(InkCount(0), 101 * 41);
  for (int y = 110; y <= 150; ++y) {
    EXPECT_EQ(PixelAt(0, 99, y), 0);
    EXPECT_EQ(PixelAt(0, 100, y), 6);
    EXPECT_EQ(PixelAt(0, 200, y), 6);
    EXPECT_EQ(PixelAt(0, 201, y), 0);
  }
  graphics_->FillPolygon(wide, 4, 0);
  EXPECT_EQ(InkCount(0), 0);

  // An edge crossing the left column: rows left of it start at the column.
  const ScreenPoint crossing[] = {{-50, 0}, {50, 0}, {0, 50}};
  graphics_->FillPolygon(crossing, 3, 6);
  int expected = 0;
  for (int y = 100; y <= 150; ++y) {
    // The right edge falls from (150,100) to (100,150) on the page, one column per row. Row 100
    // thus has 51 pixels and row 150 just one, 1326 in sum.
    const int right = 250 - y;
    expected += right - 100 + 1;
    EXPECT_EQ(PixelAt(0, 100, y), 6) << y;
    EXPECT_EQ(PixelAt(0, right, y), 6) << y;
    EXPECT_EQ(PixelAt(0, right + 1, y), 0) << y;
  }
  EXPECT_EQ(InkCount(0), expected);
}

TEST_F(DrawingTest, FillPolygonClipsVerticesFarOutsideThe16BitRange) {
  // Corners lie up to 60000 apart, so their differences do not fit in signed 16 bits.
  const ScreenPoint huge[] = {{-30000, -30000}, {30000, 10}, {10, 30000}};
  graphics_->FillPolygon(huge, 3, 9);
  const int ink = InkCount(0);
  EXPECT_GT(ink, 0);
  graphics_->FillPolygon(huge, 3, 0);
  EXPECT_EQ(InkCount(0), 0);
}

// What the scene relies on: drawing on a page and then making the same calls
// in colour 0 leaves the page as it was, whatever overlaps and clipping.
TEST_F(DrawingTest, DrawingThenErasingInColourZeroLeavesThePageBlank) {
  graphics_->FlipActivePage();  // draw on page 1
  ASSERT_EQ(DrawPage, kPage1Segment);
  lib3d_test::Lcg random(12345);
  struct Line {
    int16_t x1, y1, x2, y2;
  };
  std::vector<Line> lines;
  std::vector<std::vector<ScreenPoint>> polygons;
  std::vector<ColouredScreenPoint> points;
  for (int i = 0; i < 60; ++i) {
    lines.push_back({static_cast<int16_t>(random.Next(-200, 840)),
                     static_cast<int16_t>(random.Next(-200, 550)),
                     static_cast<int16_t>(random.Next(-200, 840)),
                     static_cast<int16_t>(random.Next(-200, 550))});
    // Six of the 60 triangles get the wide spread. Their corners still fit 16 bits, as 690 + 20000
    // = 20690, while the difference between two of them can pass 32767.
    const int spread = i % 10 == 0 ? 20000 : 300;
    const int cx = random.Next(-50, 690);
    const int cy = random.Next(-50, 400);
    std::vector<ScreenPoint> polygon;
    for (int corner = 0; corner < 3; ++corner) {
      polygon.push_back({static_cast<int16_t>(cx + random.Next(-spread, spread)),
                         static_cast<int16_t>(cy + random.Next(-spread, spread))});
    }
    polygons.push_back(polygon);
    points.push_back({static_cast<int16_t>(random.Next(-10, 650)),
                      static_cast<int16_t>(random.Next(-10, 360)),
                      static_cast<uint8_t>(random.Next(1, 15))});
  }
  for (int16_t viewport : {1, 2}) {
    graphics_->SelectViewport(viewport);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      // Colours run from 1 to 15 and never reach 0, which would leave no ink to erase. For i = 1
      // the line gets 2 and the polygon 8.
      DrawLine(l.x1, l.y1, l.x2, l.y2, static_cast<uint8_t>(1 + i % 15), 0);
      graphics_->FillPolygon(polygons[i].data(), 3, static_cast<uint8_t>(1 + (i * 7) % 15));
    }
    PlotColouredPoints({points.data(), static_cast<int16_t>(points.size()), 5});
    // A blank page at the end would prove little if hardly anything had been drawn.
    EXPECT_GT(InkCount(1), 10000);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      DrawLine(l.x1, l.y1, l.x2, l.y2, 0, 0);
      graphics_->FillPolygon(polygons[i].data(), 3, 0);
    }
    ErasePoints({points.data(), static_cast<int16_t>(points.size()), 5});
    RestoreVgaState();
    EXPECT_EQ(InkCount(1), 0) << "viewport " << viewport;
  }
  // Shows that no drawing meant for page 1 strayed onto page 0.
  EXPECT_EQ(InkCount(0), 0);
}

}  // namespace
}  // namespace lib3d
