#include "saver/lib3d/edge_table.h"

#include <cstdlib>

#include "saver/lib3d/bresenham_rows.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/vga_registers.h"

namespace lib3d {
namespace {

// The pixel at column x of the row starting at byte `row_base`. The byte
// column is x / 8 truncating, as the page address has it; an edge known to
// stay at x >= 0 (every edge, unless the clip rectangle reaches left of the
// screen) takes it with a plain shift.
template <bool kNonNegativeX>
EdgePixel PixelAt(int32_t x, int32_t row_base) {
  const int32_t column = kNonNegativeX ? x >> 3 : x / 8;
  return {static_cast<uint16_t>(row_base + column), PixelBit(x)};
}

// One side's half of the table's rows. With kChecked, rows beyond the table
// (which only a chain that is not monotonic in y could reach) are not
// written; without it the caller has made sure the edge's rows all lie in
// the table.
template <bool kChecked>
class SideRows {
 public:
  explicit SideRows(EdgeSide side)
      : member_(side == EdgeSide::kLeft ? &EdgeRow::left : &EdgeRow::right) {}

  void Record(int row, EdgePixel leftmost, EdgePixel rightmost) const {
    if (!kChecked || static_cast<unsigned>(row) < static_cast<unsigned>(kEdgeTableRows)) {
      EdgeTable[row].*member_ = {leftmost, rightmost};
    }
  }

  // Rows y_from..y_to where the edge lies outside the clip rectangle stand
  // for its left or right column.
  void RecordBoundary(int row, int32_t y_from, int32_t y_to, bool left_boundary) const {
    const uint16_t column = left_boundary ? ClipEdges.leftByte : ClipEdges.rightByte;
    const uint8_t code = left_boundary ? kLeftBoundary : kRightBoundary;
    for (int32_t y = y_from; y <= y_to; ++y, ++row) {
      const EdgePixel boundary{static_cast<uint16_t>(y * kBytesPerRow + column), code};
      Record(row, boundary, boundary);
    }
  }

 private:
  EdgeExtent EdgeRow::*member_;
};

// Bresenham along x, a row at a time, as the line drawer steps: each row
// keeps its first pixel and the last before the step down (on a left-going
// edge the first is the rightmost); the far end closes the last row.
template <bool kNonNegativeX, typename Rows>
void ScanXMajor(const LineEnds& e, Rows rows, int row) {
  const int32_t step = e.x2 >= e.x1 ? 1 : -1;
  const bool rightward = step > 0;
  XMajorRows walk(std::abs(e.x2 - e.x1), e.y2 - e.y1);
  int32_t x = e.x1;
  for (int32_t row_base = e.y1 * kBytesPerRow;; row_base += kBytesPerRow, ++row) {
    const XMajorRows::Row run = walk.Next();
    if (run.last) {
      const EdgePixel first = PixelAt<kNonNegativeX>(x, row_base);
      const EdgePixel end = PixelAt<kNonNegativeX>(e.x2, row_base);
      rows.Record(row, rightward ? first : end, rightward ? end : first);
      return;
    }
    const int32_t last_x = x + (run.pixels - 1) * step;
    const int32_t leftmost = rightward ? x : last_x;
    const int32_t rightmost = rightward ? last_x : x;
    rows.Record(row, PixelAt<kNonNegativeX>(leftmost, row_base),
                PixelAt<kNonNegativeX>(rightmost, row_base));
    x = last_x + step;
  }
}

// Bresenham along y: one pixel per row.
template <bool kNonNegativeX, typename Rows>
void ScanYMajor(const LineEnds& e, Rows rows, int row) {
  const int32_t drift = std::abs(e.x2 - e.x1);
  const int32_t dy = e.y2 - e.y1;
  const int32_t step = e.x2 >= e.x1 ? 1 : -1;
  int32_t x = e.x1;
  int32_t error = 2 * drift - dy;
  const int32_t end_base = e.y2 * kBytesPerRow;
  for (int32_t row_base = e.y1 * kBytesPerRow; row_base <= end_base;
       row_base += kBytesPerRow, ++row) {
    const EdgePixel pixel = PixelAt<kNonNegativeX>(x, row_base);
    rows.Record(row, pixel, pixel);
    if (error >= 0) {
      x += step;
      error += 2 * drift - 2 * dy;
    } else {
      error += 2 * drift;
    }
  }
}

template <bool kNonNegativeX, typename Rows>
void ScanFrom(const LineEnds& e, Rows rows, int row) {
  if (std::abs(e.x2 - e.x1) >= e.y2 - e.y1) {
    ScanXMajor<kNonNegativeX>(e, rows, row);
  } else {
    ScanYMajor<kNonNegativeX>(e, rows, row);
  }
}

template <typename Rows>
void Scan(const LineEnds& e, Rows rows, int row) {
  if (e.x1 >= 0 && e.x2 >= 0) {  // every pixel between them too
    ScanFrom<true>(e, rows, row);
  } else {
    ScanFrom<false>(e, rows, row);
  }
}

}  // namespace

int ScanInsideEdge(const LineEnds& edge, EdgeSide side, int row) {
  if (edge.y2 < edge.y1) {
    return row;
  }
  const int last = row + (edge.y2 - edge.y1);
  if (row >= 0 && last < kEdgeTableRows) {  // as every edge of a monotonic chain
    Scan(edge, SideRows<false>(side), row);
  } else {
    Scan(edge, SideRows<true>(side), row);
  }
  return last;
}

int ScanEdge(LineEnds edge, EdgeSide side, int row) {
  const Rect clip = ClipRect;
  if (BothInside(edge, clip)) {  // most edges: nothing to clip, no boundary rows
    return ScanInsideEdge(edge, side, row);
  }
  if (edge.y2 < edge.y1) {
    return row;
  }
  const SideRows<true> table(side);
  if (edge.y2 < clip.top || edge.y1 > clip.bottom) {
    return row;
  }
  LineEnds rows;  // the edge as clipped to the rectangle's rows only
  const ClipResult result = ClipLine(edge, clip, rows);
  if (result == ClipResult::kYReject) {
    return row;
  }
  if (result == ClipResult::kXReject) {
    table.RecordBoundary(row, rows.y1, rows.y2, rows.x1 <= clip.left);
    return row + (rows.y2 - rows.y1);
  }
  table.RecordBoundary(row, rows.y1, edge.y1 - 1, rows.x1 <= clip.left);
  Scan(edge, table, row + (edge.y1 - rows.y1));
  table.RecordBoundary(row + (edge.y2 + 1 - rows.y1), edge.y2 + 1, rows.y2, rows.x2 <= clip.left);
  return row + (rows.y2 - rows.y1);
}

}  // namespace lib3d
