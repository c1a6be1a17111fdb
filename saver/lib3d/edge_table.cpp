#include "saver/lib3d/edge_table.h"

#include <cstdlib>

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

// Bresenham along x, as the line drawer steps: the error starts at
// 2dy - |dx|; after each pixel the walk steps down a row when the error is
// >= 0 (adding 2dy - 2|dx|), otherwise it stays on the row (adding 2dy).
// Each row keeps its first pixel and its last, the one before the step
// down (on a left-going edge the first is the rightmost). The walk makes
// exactly dy steps down before the far end, which closes the last row.
template <bool kNonNegativeX, int kStep, typename Rows>
void ScanXMajor(const LineEnds& e, Rows rows, int row) {
  const int32_t two_dy = 2 * (e.y2 - e.y1);
  const int32_t run = kStep * (e.x2 - e.x1);
  const int32_t down = two_dy - 2 * run;
  int32_t error = two_dy - run;
  int32_t x = e.x1;
  int32_t row_base = e.y1 * kBytesPerRow;
  const auto record = [&](int32_t first, int32_t last) {
    rows.Record(row, PixelAt<kNonNegativeX>(kStep > 0 ? first : last, row_base),
                PixelAt<kNonNegativeX>(kStep > 0 ? last : first, row_base));
  };
  for (const int32_t end_base = e.y2 * kBytesPerRow; row_base < end_base;
       row_base += kBytesPerRow, ++row) {
    const int32_t first = x;
    while (error < 0) {
      error += two_dy;
      x += kStep;
    }
    record(first, x);
    error += down;
    x += kStep;
  }
  record(x, e.x2);
}

// Bresenham along y: one pixel per row.
template <bool kNonNegativeX, int kStep, typename Rows>
void ScanYMajor(const LineEnds& e, Rows rows, int row) {
  const int32_t two_drift = 2 * kStep * (e.x2 - e.x1);
  const int32_t dy = e.y2 - e.y1;
  const int32_t across = two_drift - 2 * dy;
  int32_t x = e.x1;
  int32_t error = two_drift - dy;
  const int32_t end_base = e.y2 * kBytesPerRow;
  for (int32_t row_base = e.y1 * kBytesPerRow; row_base <= end_base;
       row_base += kBytesPerRow, ++row) {
    const EdgePixel pixel = PixelAt<kNonNegativeX>(x, row_base);
    rows.Record(row, pixel, pixel);
    if (error >= 0) {
      x += kStep;
      error += across;
    } else {
      error += two_drift;
    }
  }
}

template <bool kNonNegativeX, int kStep, typename Rows>
void ScanFrom(const LineEnds& e, Rows rows, int row) {
  if (kStep * (e.x2 - e.x1) >= e.y2 - e.y1) {
    ScanXMajor<kNonNegativeX, kStep>(e, rows, row);
  } else {
    ScanYMajor<kNonNegativeX, kStep>(e, rows, row);
  }
}

template <bool kNonNegativeX, typename Rows>
void ScanFrom(const LineEnds& e, Rows rows, int row) {
  if (e.x2 >= e.x1) {
    ScanFrom<kNonNegativeX, 1>(e, rows, row);
  } else {
    ScanFrom<kNonNegativeX, -1>(e, rows, row);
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
