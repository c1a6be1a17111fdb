// The polygon filler's shortcuts for a triangle inside the clip rectangle and
// one wholly above, below or beside it, held to the general path that clips every
// edge and resolves every row's boundary codes: the same pixels, registers,
// latches and table rows.
#include "saver/lib3d/fill_polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/ports.h"
#include "platform/pc/vga.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/edge_scan.h"
#include "saver/lib3d/edge_table.h"
#include "saver/lib3d/vga_registers.h"
#include "tests/saver/lib3d/lcg.h"
#include "tests/saver/lib3d/lib3d_fixture.h"

namespace lib3d {
namespace {

using Triangle = std::array<ScreenPoint, 3>;

// What a primitive leaves in the card besides the planes.
struct CardState {
  uint32_t latches = 0;
  std::array<uint8_t, pc::kGraphicsRegisters> graphics{};
  uint8_t graphicsIndex = 0;
  std::array<uint8_t, pc::kSequencerRegisters> sequencer{};
  uint8_t sequencerIndex = 0;
  bool operator==(const CardState&) const = default;
};

CardState ReadCard() {
  const pc::Vga& vga = pc::TheMachine().vga();
  CardState s;
  s.latches = vga.Latches();
  for (uint8_t i = 0; i < pc::kGraphicsRegisters; ++i) {
    s.graphics[i] = vga.GraphicsRegisterValue(static_cast<pc::GraphicsRegister>(i));
  }
  s.graphicsIndex = vga.ReadGraphicsIndex();
  for (uint8_t i = 0; i < pc::kSequencerRegisters; ++i) {
    s.sequencer[i] = vga.SequencerRegisterValue(static_cast<pc::SequencerRegister>(i));
  }
  s.sequencerIndex = vga.ReadSequencerIndex();
  return s;
}

// The whole table as bytes, for comparing what one fill left in it with
// what another did.
std::vector<uint8_t> TableRows() {
  const auto* bytes = reinterpret_cast<const uint8_t*>(EdgeTable.data());
  return {bytes, bytes + sizeof(EdgeTable)};
}

// Shapes where the choice of top vertex, top edge and left chain could go
// either way: repeated corners, flat tops and bottoms, corners in one line,
// slivers, single rows and columns, and the whole screen.
const Triangle kAwkwardTriangles[] = {
    {{{5, 5}, {5, 5}, {9, 12}}},         {{{0, 0}, {10, 0}, {5, 9}}},
    {{{5, 0}, {0, 9}, {10, 9}}},         {{{0, 0}, {4, 2}, {8, 4}}},
    {{{3, 0}, {3, 5}, {3, 9}}},          {{{0, 0}, {30, 1}, {60, 3}}},
    {{{7, 7}, {8, 8}, {7, 8}}},          {{{20, 4}, {21, 4}, {20, 5}}},
    {{{0, 0}, {639, 349}, {0, 349}}},    {{{639, 0}, {0, 175}, {639, 349}}},
    {{{100, 40}, {100, 40}, {100, 41}}}, {{{50, 3}, {10, 9}, {90, 9}}},
};

bool Before(ScreenPoint a, ScreenPoint b) {
  return a.x != b.x ? a.x < b.x : a.y < b.y;
}

class FillPolygonTest : public lib3d_test::Lib3dTest {
 protected:
  // Fills `t` as the scene does on page 0 and with the general path on
  // page 1, which started alike, each from the same table, and checks that
  // both leave the same.
  void FillBothWays(const Triangle& t, uint8_t colour) {
    const auto table_before = EdgeTable;
    DrawPage = kPage0Segment;
    FillConvexPolygon(t.data(), 3, colour);
    const CardState shortcut = ReadCard();
    const std::vector<uint8_t> shortcut_rows = TableRows();
    EdgeTable = table_before;
    DrawPage = kPage1Segment;
    FillPolygonClipped(t.data(), 3, colour);
    EXPECT_EQ(shortcut, ReadCard()) << Describe(t);
    EXPECT_EQ(shortcut_rows, TableRows()) << Describe(t);
  }

  static std::string Describe(const Triangle& t) {
    std::string s;
    for (const ScreenPoint& p : t) s += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
    return s;
  }

  static void ExpectPagesAlike() {
    const pc::Vga& vga = pc::TheMachine().vga();
    int differing = 0;
    for (int plane = 0; plane < 4; ++plane) {
      for (uint16_t offset = 0; offset < pc::kPageBytes; ++offset) {
        differing += vga.PlaneByte(plane, offset) !=
                             vga.PlaneByte(plane, static_cast<uint16_t>(0x8000 + offset))
                         ? 1
                         : 0;
      }
    }
    EXPECT_EQ(differing, 0);
  }
};

TEST_F(FillPolygonTest, TrianglesFillAsTheClippingPathDoes) {
  lib3d_test::Lcg random(99);
  for (const int16_t viewport : {1, 2}) {
    graphics_->SelectViewport(viewport);
    const int width = ClipRect.right - ClipRect.left;
    const int height = ClipRect.bottom - ClipRect.top;
    std::vector<Triangle> triangles;
    for (const Triangle& t : kAwkwardTriangles) {
      if (std::max({t[0].y, t[1].y, t[2].y}) <= height) triangles.push_back(t);
    }
    // Bird-sized triangles, and some up to the whole clip rectangle, inside
    // it; then others across its sides and wholly beside, above or below
    // it; then more wholly left or right of it.
    for (int i = 0; i < 450; ++i) {
      const int spread = i % 10 == 0 ? 400 : 12;
      const bool inside = i < 300;
      const int margin = inside ? 0 : 40;
      const bool beside = i >= 400;
      const int cx = beside ? (i % 2 == 0 ? random.Next(-40, -13) : width + random.Next(13, 40))
                            : random.Next(-margin, width + margin);
      const int cy = random.Next(-margin, height + margin);
      Triangle t;
      for (ScreenPoint& p : t) {
        const int px = cx + random.Next(-spread, spread);
        const int py = cy + random.Next(-spread, spread);
        p = {static_cast<int16_t>(inside ? std::clamp(px, 0, width) : px),
             static_cast<int16_t>(inside ? std::clamp(py, 0, height) : py)};
      }
      triangles.push_back(t);
    }
    for (Triangle t : triangles) {
      // Every order of the corners, both boundary directions among them.
      std::sort(t.begin(), t.end(), Before);
      do {
        FillBothWays(t, static_cast<uint8_t>(random.Next(0, 15)));
      } while (std::next_permutation(t.begin(), t.end(), Before));
    }
    ExpectPagesAlike();
  }
  EXPECT_GT(lib3d_test::InkCount(0), 10000);
}

// A triangle's rows in the table filled with plain OUTs and exchanges, the
// bit mask sent before every byte: what the filler's span writes stand for.
// Rows beside the clip rectangle are skipped, boundary codes stand for its
// columns, and a flat triangle draws nothing.
void FillRowsPlainly(const Triangle& t, uint8_t colour) {
  const int top = std::min({t[0].y, t[1].y, t[2].y});
  const int bottom = std::max({t[0].y, t[1].y, t[2].y});
  if (top == bottom) {
    return;
  }
  const int rows = std::min(bottom, ClipRect.bottom - ClipRect.top) + 1 - std::max(top, 0);
  const auto pixel_mask = [](uint8_t code) {
    return code == kLeftBoundary    ? ClipEdges.leftMask
           : code == kRightBoundary ? ClipEdges.rightMask
                                    : code;
  };
  if (rows > 0) {
    SelectSolidColour(colour);
  }
  for (int row = 0; row < rows; ++row) {
    const EdgePixel from = EdgeTable[row].left.leftmost;
    const EdgePixel to = EdgeTable[row].right.rightmost;
    if (from.mask >= kRightBoundary && to.mask == from.mask) {
      continue;
    }
    const uint8_t from_mask = pixel_mask(from.mask);
    const uint8_t to_mask = pixel_mask(to.mask);
    for (uint32_t at = from.offset; at <= to.offset; ++at) {
      const uint8_t first = at == from.offset ? from_mask | (from_mask - 1) : 0xFF;
      const uint8_t last = at == to.offset ? ~(to_mask - 1) : 0xFF;
      const auto mask = static_cast<uint8_t>(first & last);
      if (mask != 0) {  // one byte whose pixels lie the wrong way round is left alone
        pc::outport(kGraphicsIndexPort, static_cast<uint16_t>(mask << 8 | kBitMaskRegister));
        pc::xchgb(DrawPage, static_cast<uint16_t>(at), 0xFF);
      }
    }
  }
  RestoreVgaState();
}

TEST_F(FillPolygonTest, TrianglesFillAsPlainExchangesDo) {
  lib3d_test::Lcg random(7);
  for (const int16_t viewport : {1, 2}) {
    graphics_->SelectViewport(viewport);
    const int width = ClipRect.right - ClipRect.left;
    const int height = ClipRect.bottom - ClipRect.top;
    // A steep sliver across the top whose clipped edges cross within a byte.
    std::vector<Triangle> triangles = {{{{226, 6}, {225, -6}, {228, 30}}}};
    for (const Triangle& t : kAwkwardTriangles) {
      if (std::max({t[0].y, t[1].y, t[2].y}) <= height) triangles.push_back(t);
    }
    // Bird-sized triangles and larger ones, most inside the clip rectangle,
    // the rest across or beside it.
    for (int i = 0; i < 800; ++i) {
      const int spread = i % 10 == 0 ? 80 : 10;
      const int margin = i % 4 == 0 ? 30 : 0;
      const int cx = random.Next(-margin, width + margin);
      const int cy = random.Next(-margin, height + margin);
      Triangle t;
      for (ScreenPoint& p : t) {
        p = {static_cast<int16_t>(
                 std::clamp(cx + random.Next(-spread, spread), -margin, width + margin)),
             static_cast<int16_t>(
                 std::clamp(cy + random.Next(-spread, spread), -margin, height + margin))};
      }
      triangles.push_back(t);
    }
    // Onto the shown page and off it, the plain fill onto the other page.
    for (const bool shown_first : {true, false}) {
      for (const Triangle& t : triangles) {
        const auto colour = static_cast<uint8_t>(random.Next(0, 15));
        DrawPage = shown_first ? kPage0Segment : kPage1Segment;
        FillConvexPolygon(t.data(), 3, colour);
        const CardState filled = ReadCard();
        DrawPage = shown_first ? kPage1Segment : kPage0Segment;
        FillRowsPlainly(t, colour);
        EXPECT_EQ(filled, ReadCard()) << Describe(t);
      }
      ExpectPagesAlike();
    }
  }
  EXPECT_GT(lib3d_test::InkCount(1), 10000);
}

// The x-major edge scan's row counts come from quotients taken by multiplying
// with a reciprocal: exact for every edge height the table holds, from the
// page's widths up to the largest 16-bit dividend.
TEST(EdgeScanQuotient, IsExactForEveryTableHeight) {
  int wrong = 0;
  for (int32_t d = 1; d < kEdgeTableRows; ++d) {
    for (const int32_t top : {2 * edge_scan::kPageColumns, 0x10000}) {
      for (int32_t n = top == 0x10000 ? 0xFF00 : 0; n < top; ++n) {
        wrong += edge_scan::Quotient(n, d) != n / d ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace lib3d
