// The edge table's scanner itself, inline for the polygon filler's
// triangles: Bresenham's walk down one edge, recording each row's leftmost
// and rightmost pixel in one side of the table.
#pragma once

#include <cstdint>

#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/edge_table.h"
#include "saver/lib3d/line_clipper.h"

namespace lib3d::edge_scan {

// What an edge's x is known to be: anything, >= 0, or within the page's
// 640 columns.
enum class XRange : uint8_t { kAny, kNonNegative, kPage };

constexpr int kPageColumns = kBytesPerRow * 8;

// Each page column's byte column and bit.
struct PageColumns {
  uint8_t byte[kPageColumns];
  uint8_t bit[kPageColumns];
};

constexpr PageColumns MakePageColumns() {
  PageColumns columns{};
  for (int x = 0; x < kPageColumns; ++x) {
    columns.byte[x] = static_cast<uint8_t>(x >> 3);
    columns.bit[x] = static_cast<uint8_t>(0x80 >> (x & 7));
  }
  return columns;
}

inline constexpr PageColumns kColumnsOfPage = MakePageColumns();

// The pixel at column x of the row starting at byte `row_base`. The byte
// column is x / 8 truncating, as the page address has it; an edge known to
// stay at x >= 0 (every edge, unless the clip rectangle reaches left of the
// screen) takes it with a plain shift, and one known to stay on the page
// takes byte and bit from tables. Otherwise the bit comes from a table
// too: a load instead of a variable shift, which x86 only does through CL.
template <XRange kRange>
EdgePixel PixelAt(int32_t x, int32_t row_base) {
  if constexpr (kRange == XRange::kPage) {
    return {static_cast<uint16_t>(row_base + kColumnsOfPage.byte[x]), kColumnsOfPage.bit[x]};
  } else {
    static constexpr uint8_t kBits[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    const int32_t column = kRange == XRange::kNonNegative ? x >> 3 : x / 8;
    return {static_cast<uint16_t>(row_base + column), kBits[x & 7]};
  }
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

// n / d for 0 <= n < 10000h and 1 <= d < 10000h as a multiply by d's
// reciprocal rounded up, 2^32 / d + e / d with e < d: the excess adds less
// than n / 2^32 < 1 / d to n / d, whose fraction is at most 1 - 1 / d, so
// the quotient is exact.
struct Reciprocals {
  uint64_t of[kEdgeTableRows];  // 2^32 itself for d = 1
};

constexpr Reciprocals MakeReciprocals() {
  Reciprocals r{};
  for (uint64_t d = 1; d < kEdgeTableRows; ++d) {
    r.of[d] = ((uint64_t{1} << 32) + d - 1) / d;
  }
  return r;
}

inline constexpr Reciprocals kReciprocals = MakeReciprocals();

[[gnu::always_inline]] inline int32_t Quotient(int32_t n, int32_t d) {
  return static_cast<int32_t>((static_cast<uint32_t>(n) * kReciprocals.of[d]) >> 32);
}

// Bresenham along x, as the line drawer steps: the error starts at
// 2dy - |dx|; after each pixel the walk steps down a row when the error is
// >= 0 (adding 2dy - 2|dx|), otherwise it stays on the row (adding 2dy).
// Each row keeps its first pixel and its last, the one before the step
// down (on a left-going edge the first is the rightmost). The walk makes
// exactly dy steps down before the far end, which closes the last row.
template <XRange kRange, int kStep, typename Rows>
[[gnu::always_inline]] inline void ScanXMajor(const LineEnds& e, Rows rows, int row) {
  const int32_t two_dy = 2 * (e.y2 - e.y1);
  const int32_t run = kStep * (e.x2 - e.x1);
  const int32_t down = two_dy - 2 * run;
  int32_t error = two_dy - run;
  int32_t x = e.x1;
  int32_t row_base = e.y1 * kBytesPerRow;
  const auto record = [&](int32_t first, int32_t last) {
    rows.Record(row, PixelAt<kRange>(kStep > 0 ? first : last, row_base),
                PixelAt<kRange>(kStep > 0 ? last : first, row_base));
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

// ScanXMajor for an edge on the page, dy < the table's rows, without a
// loop per row whose count depends on the data. The first row takes
// (|dx| - 1) / 2dy more pixels, the count of 2dy steps that bring the error
// 2dy - |dx| to >= 0. After it the error lies in [0, 2dy) when the walk
// steps down, so each later row starts with an error in
// [2dy - 2|dx|, 4dy - 2|dx|) and takes q - 1 more pixels, q = |dx| / dy,
// or q when the error is still below 0 after q - 1 steps.
template <int kStep, typename Rows>
[[gnu::always_inline]] inline void ScanXMajorOnPage(const LineEnds& e, Rows rows, int row) {
  const int32_t dy = e.y2 - e.y1;
  const int32_t two_dy = 2 * dy;
  const int32_t run = kStep * (e.x2 - e.x1);
  const int32_t down = two_dy - 2 * run;
  const int32_t first_more = Quotient(run - 1, dy) >> 1;  // used only when dy > 0, so run > 0
  const int32_t more = Quotient(run, dy) - 1;
  const int32_t more_error = more * two_dy;
  int32_t x = e.x1;
  int32_t row_base = e.y1 * kBytesPerRow;
  const auto record = [&](int32_t first, int32_t last) {
    rows.Record(row, PixelAt<XRange::kPage>(kStep > 0 ? first : last, row_base),
                PixelAt<XRange::kPage>(kStep > 0 ? last : first, row_base));
  };
  const int32_t end_base = e.y2 * kBytesPerRow;
  if (row_base < end_base) {
    int32_t error = two_dy - run + first_more * two_dy + down;
    x += kStep * first_more;
    record(e.x1, x);
    x += kStep;
    // The error after a row's first q - 1 steps, and its last pixel but one.
    int32_t stepped = error + more_error;
    int32_t x_more = x + kStep * more;
    const int32_t next_row_error = down + more_error;
    const int32_t next_row_x = kStep * (more + 1);
    for (row_base += kBytesPerRow, ++row; row_base < end_base; row_base += kBytesPerRow, ++row) {
      const int32_t short_of = stepped >> 31;  // -1 when one more step is needed, else 0
      const int32_t last = x_more - kStep * short_of;
      record(x, last);
      stepped += (two_dy & short_of) + next_row_error;
      x = last + kStep;
      x_more = last + next_row_x;
    }
  }
  record(x, e.x2);
}

// Bresenham along y: one pixel per row.
template <XRange kRange, int kStep, typename Rows>
[[gnu::always_inline]] inline void ScanYMajor(const LineEnds& e, Rows rows, int row) {
  const int32_t two_drift = 2 * kStep * (e.x2 - e.x1);
  const int32_t dy = e.y2 - e.y1;
  const int32_t across = two_drift - 2 * dy;
  int32_t x = e.x1;
  int32_t error = two_drift - dy;
  const int32_t end_base = e.y2 * kBytesPerRow;
  for (int32_t row_base = e.y1 * kBytesPerRow; row_base <= end_base;
       row_base += kBytesPerRow, ++row) {
    const EdgePixel pixel = PixelAt<kRange>(x, row_base);
    rows.Record(row, pixel, pixel);
    // Selects rather than a branch, which the edge's slope leaves
    // unpredictable: both next errors, then the one the sign picks (even
    // odds, so that the compiler takes a conditional move).
    const int32_t error_across = error + across;
    const int32_t error_along = error + two_drift;
    x += kStep & ~(error >> 31);
    error = __builtin_expect_with_probability(error >= 0, true, 0.5) ? error_across : error_along;
  }
}

template <XRange kRange, int kStep, typename Rows>
[[gnu::always_inline]] inline void ScanFrom(const LineEnds& e, Rows rows, int row) {
  if (kStep * (e.x2 - e.x1) >= e.y2 - e.y1) {
    if constexpr (kRange == XRange::kPage) {
      ScanXMajorOnPage<kStep>(e, rows, row);
    } else {
      ScanXMajor<kRange, kStep>(e, rows, row);
    }
  } else {
    ScanYMajor<kRange, kStep>(e, rows, row);
  }
}

template <XRange kRange, typename Rows>
[[gnu::always_inline]] inline void ScanFrom(const LineEnds& e, Rows rows, int row) {
  if (e.x2 >= e.x1) {
    ScanFrom<kRange, 1>(e, rows, row);
  } else {
    ScanFrom<kRange, -1>(e, rows, row);
  }
}

template <typename Rows>
void Scan(const LineEnds& e, Rows rows, int row) {
  if (e.x1 >= 0 && e.x2 >= 0) {  // every pixel between them too
    ScanFrom<XRange::kNonNegative>(e, rows, row);
  } else {
    ScanFrom<XRange::kAny>(e, rows, row);
  }
}

// ScanInsideEdge without its checks, inline: for an edge going down
// (y1 <= y2) within the page's columns whose rows row..row + y2 - y1 all
// lie in the table.
[[gnu::always_inline]] inline void ScanDownEdge(const LineEnds& e, EdgeSide side, int row) {
  ScanFrom<XRange::kPage>(e, SideRows<false>(side), row);
}

}  // namespace lib3d::edge_scan
