// The line drawer and the polygon edge scanner take Bresenham's walk a row
// at a time; both are checked here against the walk taken pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "saver/lib3d/draw_line.h"
#include "saver/lib3d/edge_table.h"
#include "tests/saver/lib3d/lcg.h"
#include "tests/saver/lib3d/lib3d_fixture.h"
#include "tests/saver/lib3d/line_walk.h"

namespace lib3d {
namespace {

using lib3d_test::Pixel;
using lib3d_test::WalkPixels;

// Lines inside the screen: every slope from flat to steep in both
// directions, short ones of every small size and long ones.
std::vector<LineEnds> SampleLines() {
  std::vector<LineEnds> lines;
  lib3d_test::Lcg random(2024);
  for (int run = 0; run <= 24; ++run) {
    for (int dy = 0; dy <= 24; ++dy) {
      const int x = random.Next(30, 600);
      const int y = random.Next(0, 320);
      lines.push_back({x, y, x + run, y + dy});
      lines.push_back({x, y, x - run, y + dy});
    }
  }
  for (int i = 0; i < 200; ++i) {
    lines.push_back(
        {random.Next(0, 639), random.Next(0, 349), random.Next(0, 639), random.Next(0, 349)});
  }
  lines.push_back({0, 0, 639, 349});
  lines.push_back({639, 0, 0, 349});
  lines.push_back({0, 0, 639, 0});
  return lines;
}

// Downward, as the scanner takes edges.
LineEnds Downward(LineEnds line) {
  if (line.y2 < line.y1) {
    std::swap(line.x1, line.x2);
    std::swap(line.y1, line.y2);
  }
  return line;
}

class BresenhamTest : public lib3d_test::Lib3dTest {};

// Pixels with ink on page 0 within a byte (and a row) around the box of `line`.
int InkAround(const LineEnds& line) {
  int ink = 0;
  for (int y = std::max(0, std::min(line.y1, line.y2) - 1);
       y <= std::min(349, std::max(line.y1, line.y2) + 1); ++y) {
    for (int x = std::max(0, std::min(line.x1, line.x2) - 8);
         x <= std::min(639, std::max(line.x1, line.x2) + 8); ++x) {
      ink += lib3d_test::PixelAt(0, x, y) != 0 ? 1 : 0;
    }
  }
  return ink;
}

TEST_F(BresenhamTest, DrawLinePlotsExactlyThePixelsOfTheWalk) {
  for (const LineEnds& line : SampleLines()) {
    const LineEnds down = Downward(line);
    const std::vector<Pixel> pixels = WalkPixels(down.x1, down.y1, down.x2, down.y2);
    DrawLine(static_cast<int16_t>(line.x1), static_cast<int16_t>(line.y1),
             static_cast<int16_t>(line.x2), static_cast<int16_t>(line.y2), 9, 1);
    int wrong = 0;
    for (const Pixel& p : pixels) wrong += lib3d_test::PixelAt(0, p.x, p.y) != 9 ? 1 : 0;
    EXPECT_EQ(wrong, 0) << line.x1 << "," << line.y1 << " " << line.x2 << "," << line.y2;
    EXPECT_EQ(InkAround(line), static_cast<int>(pixels.size()))
        << line.x1 << "," << line.y1 << " " << line.x2 << "," << line.y2;
    // XOR again clears exactly those pixels for the next line.
    DrawLine(static_cast<int16_t>(line.x1), static_cast<int16_t>(line.y1),
             static_cast<int16_t>(line.x2), static_cast<int16_t>(line.y2), 9, 1);
  }
  EXPECT_EQ(lib3d_test::InkCount(0), 0);
}

// The byte address and bit of a pixel, as the edge table records them.
std::pair<uint16_t, uint8_t> Recorded(int x, int y) {
  return {static_cast<uint16_t>(y * 80 + x / 8), static_cast<uint8_t>(0x80 >> (x % 8))};
}
std::pair<uint16_t, uint8_t> Recorded(const EdgePixel& pixel) {
  const uint16_t offset = pixel.offset;  // copied out of the packed row
  return {offset, pixel.mask};
}

TEST_F(BresenhamTest, ScanEdgeRecordsEachRowsLeftmostAndRightmostPixelOfTheWalk) {
  for (const LineEnds& line : SampleLines()) {
    const LineEnds edge = Downward(line);
    std::map<int, std::pair<int, int>> row_span;  // y -> leftmost, rightmost x
    for (const Pixel& p : WalkPixels(edge.x1, edge.y1, edge.x2, edge.y2)) {
      auto [it, added] = row_span.try_emplace(p.y, p.x, p.x);
      it->second = {std::min(it->second.first, p.x), std::max(it->second.second, p.x)};
    }
    // From near the top of the table, and from near its end, where the rows
    // past the table's last are left unwritten.
    for (const auto& [side, first_row] : {std::pair{EdgeSide::kLeft, 3},
                                          {EdgeSide::kRight, 3},
                                          {EdgeSide::kLeft, kEdgeTableRows - 10}}) {
      EXPECT_EQ(ScanEdge(edge, side, first_row), first_row + edge.y2 - edge.y1);
      for (const auto& [y, span] : row_span) {
        if (first_row + y - edge.y1 >= kEdgeTableRows) break;
        const EdgeRow& row = EdgeTable[first_row + y - edge.y1];
        const EdgeExtent& extent = side == EdgeSide::kLeft ? row.left : row.right;
        EXPECT_EQ(Recorded(extent.leftmost), Recorded(span.first, y))
            << "row " << y << " of " << edge.x1 << "," << edge.y1 << " " << edge.x2 << ","
            << edge.y2;
        EXPECT_EQ(Recorded(extent.rightmost), Recorded(span.second, y))
            << "row " << y << " of " << edge.x1 << "," << edge.y1 << " " << edge.x2 << ","
            << edge.y2;
      }
    }
  }
}

}  // namespace
}  // namespace lib3d
