#include "saver/lib3d/fill_polygon.h"

#include <cstdlib>

#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/edge_table.h"
#include "saver/lib3d/line_clipper.h"
#include "saver/lib3d/vga_registers.h"

namespace lib3d {
namespace {

enum class Side : uint8_t { kLeft, kRight };

// The table row the next edge of a chain starts on.
int edgeRow = 0;

// Row `row` of the table for one side; null beyond the table, which only an
// edge chain that is not monotonic in y could reach.
EdgeExtent* ExtentAt(int row, Side side) {
  if (row < 0 || row >= kEdgeTableRows) {
    return nullptr;
  }
  return side == Side::kLeft ? &EdgeTable[row].left : &EdgeTable[row].right;
}

EdgePixel PixelAt(int32_t x, int32_t y) {
  return {PixelOffset(x, y), PixelBit(x)};
}

void Record(int row, Side side, EdgePixel leftmost, EdgePixel rightmost) {
  if (EdgeExtent* extent = ExtentAt(row, side)) {
    *extent = {leftmost, rightmost};
  }
}

// Rows y_from..y_to where the edge lies outside the clip rectangle stand for
// its left or right column.
void RecordBoundary(Side side, int row, int32_t y_from, int32_t y_to, bool left_boundary) {
  const uint16_t column = left_boundary ? ClipEdges.leftByte : ClipEdges.rightByte;
  const uint8_t code = left_boundary ? kLeftBoundary : kRightBoundary;
  for (int32_t y = y_from; y <= y_to; ++y, ++row) {
    const EdgePixel boundary{static_cast<uint16_t>(y * kBytesPerRow + column), code};
    Record(row, side, boundary, boundary);
  }
}

// Bresenham along x, as the line drawer steps: each row keeps the first pixel
// and the last before the step down; the far end closes the last row.
void ScanXMajor(const LineEnds& e, Side side, int row) {
  const int32_t run = std::abs(e.x2 - e.x1);
  const int32_t dy = e.y2 - e.y1;
  const int32_t step = e.x2 >= e.x1 ? 1 : -1;
  const bool rightward = step > 0;
  int32_t x = e.x1;
  int32_t y = e.y1;
  int32_t error = 2 * dy - run;
  EdgePixel first = PixelAt(x, y);
  for (int32_t i = 0; i < run; ++i) {
    if (error >= 0) {
      const EdgePixel last = PixelAt(x, y);
      Record(row++, side, rightward ? first : last, rightward ? last : first);
      error += 2 * dy - 2 * run;
      x += step;
      ++y;
      first = PixelAt(x, y);
    } else {
      error += 2 * dy;
      x += step;
    }
  }
  const EdgePixel end = PixelAt(e.x2, e.y2);
  Record(row, side, rightward ? first : end, rightward ? end : first);
}

// Bresenham along y: one pixel per row.
void ScanYMajor(const LineEnds& e, Side side, int row) {
  const int32_t drift = std::abs(e.x2 - e.x1);
  const int32_t dy = e.y2 - e.y1;
  const int32_t step = e.x2 >= e.x1 ? 1 : -1;
  int32_t x = e.x1;
  int32_t error = 2 * drift - dy;
  for (int32_t y = e.y1; y <= e.y2; ++y, ++row) {
    const EdgePixel pixel = PixelAt(x, y);
    Record(row, side, pixel, pixel);
    if (error >= 0) {
      x += step;
      error += 2 * drift - 2 * dy;
    } else {
      error += 2 * drift;
    }
  }
}

// One edge of a chain, top to bottom, in absolute coordinates.
void ScanEdge(LineEnds edge, Side side) {
  if (edge.y2 < ClipRect.top || edge.y1 > ClipRect.bottom || edge.y2 < edge.y1) {
    return;
  }
  LineEnds rows;  // the edge as clipped to the rectangle's rows only
  const ClipResult result = ClipLine(edge, ClipRect, rows);
  if (result == ClipResult::kYReject) {
    return;
  }
  const int first_row = edgeRow;
  edgeRow += rows.y2 - rows.y1;  // the next edge starts on this one's last row
  if (result == ClipResult::kXReject) {
    RecordBoundary(side, first_row, rows.y1, rows.y2, rows.x1 <= ClipRect.left);
    return;
  }
  RecordBoundary(side, first_row, rows.y1, edge.y1 - 1, rows.x1 <= ClipRect.left);
  const int row = first_row + (edge.y1 - rows.y1);
  if (std::abs(edge.x2 - edge.x1) >= edge.y2 - edge.y1) {
    ScanXMajor(edge, side, row);
  } else {
    ScanYMajor(edge, side, row);
  }
  RecordBoundary(side, first_row + (edge.y2 + 1 - rows.y1), edge.y2 + 1, rows.y2,
                 rows.x2 <= ClipRect.left);
}

uint8_t ResolveBoundary(uint8_t mask) {
  if (mask == kLeftBoundary) {
    return ClipEdges.leftMask;
  }
  if (mask == kRightBoundary) {
    return ClipEdges.rightMask;
  }
  return mask;
}

void WriteMasked(BitMaskPort& port, uint16_t offset, uint8_t mask) {
  port.Send(mask);
  WriteLatchedByte(offset);
}

// From the left edge's leftmost pixel to the right edge's rightmost, a byte
// at a time between the two end bytes.
void FillRow(const EdgeRow& row, BitMaskPort& port) {
  const uint16_t a = row.left.leftmost.offset;
  const uint16_t b = row.right.rightmost.offset;
  const uint8_t left_code = row.left.leftmost.mask;
  const uint8_t right_code = row.right.rightmost.mask;
  if ((left_code == kLeftBoundary || left_code == kRightBoundary) && right_code == left_code) {
    return;  // the polygon lies wholly beside the clip rectangle on this row
  }
  const uint8_t ma = ResolveBoundary(left_code);
  const uint8_t mb = ResolveBoundary(right_code);
  const uint8_t from_ma = static_cast<uint8_t>(ma | (ma - 1));  // ma and every pixel right of it
  const uint8_t to_mb = static_cast<uint8_t>(~(mb - 1));        // mb and every pixel left of it
  if (a > b) {
    return;
  }
  if (a == b) {
    if (ma >= mb) {
      WriteMasked(port, a, static_cast<uint8_t>(from_ma & to_mb));
    }
    return;
  }
  WriteMasked(port, a, from_ma);
  for (uint16_t offset = static_cast<uint16_t>(a + 1); offset < b; ++offset) {
    WriteMasked(port, offset, 0xFF);
  }
  WriteMasked(port, b, to_mb);
}

// Rows y..y + n - 1 of the screen from table rows 0..n - 1, trimmed to the
// clip rectangle.
void FillSpans(int32_t y, int32_t n, uint8_t colour) {
  if (y < ClipRect.top) {
    n -= ClipRect.top - y;
    y = ClipRect.top;
  }
  if (y + n > ClipRect.bottom) {
    n -= y + n - 1 - ClipRect.bottom;
  }
  if (n > kEdgeTableRows) {
    n = kEdgeTableRows;
  }
  if (n > 0) {
    SelectSolidColour(colour);
    BitMaskPort port;
    for (int32_t row = 0; row < n; ++row) {
      FillRow(EdgeTable[row], port);
    }
  }
  RestoreVgaState();
}

struct Chain {
  int start = 0;
  int step = 1;  // +1 forward through the vertices, -1 backward
};

class PolygonWalk {
 public:
  PolygonWalk(const ScreenPoint* vertices, int count) : v_(vertices), count_(count) {}

  int Next(int i) const { return i + 1 == count_ ? 0 : i + 1; }
  int Previous(int i) const { return i == 0 ? count_ - 1 : i - 1; }
  int Step(int i, int step) const { return step > 0 ? Next(i) : Previous(i); }
  const ScreenPoint& operator[](int i) const { return v_[i]; }

  // First vertex with the smallest y and first with the largest.
  void FindTopAndBottom(int& top, int& bottom) const {
    top = 0;
    bottom = 0;
    for (int i = 1; i < count_; ++i) {
      if (v_[i].y < v_[top].y) {
        top = i;
      } else if (v_[i].y > v_[bottom].y) {
        bottom = i;
      }
    }
  }

  // The end of the top edge reached from `top` walking in `step`'s direction.
  int TopEdgeEnd(int top, int step) const {
    int end = top;
    while (v_[Step(end, step)].y == v_[top].y) {
      end = Step(end, step);
    }
    return end;
  }

  // The left chain: from the top edge's left end, walking away from the right end.
  Chain LeftChain(int a, int b) const {
    const Chain forward_from_a{a, 1};
    const Chain backward_from_b{b, -1};
    if (v_[a].x != v_[b].x) {
      return v_[b].x > v_[a].x ? forward_from_a : backward_from_b;
    }
    const int64_t e1x = v_[Next(a)].x - v_[b].x;
    const int64_t e1y = v_[Next(a)].y - v_[b].y;
    const int64_t e2x = v_[Previous(b)].x - v_[b].x;
    const int64_t e2y = v_[Previous(b)].y - v_[b].y;
    return e1x * e2y - e1y * e2x < 0 ? forward_from_a : backward_from_b;
  }

  void ScanChain(Chain chain, int bottom, Side side) const {
    edgeRow = 0;
    for (int i = chain.start; i != bottom;) {
      const int j = Step(i, chain.step);
      ScanEdge({v_[i].x + ClipRect.left, v_[i].y + ClipRect.top, v_[j].x + ClipRect.left,
                v_[j].y + ClipRect.top},
               side);
      i = j;
    }
  }

 private:
  const ScreenPoint* v_;
  int count_;
};

}  // namespace

void FillConvexPolygon(const ScreenPoint* vertices, int16_t count, uint8_t colour) {
  if (count <= 0) {
    return;
  }
  const PolygonWalk polygon(vertices, count);
  int top = 0;
  int bottom = 0;
  polygon.FindTopAndBottom(top, bottom);
  if (polygon[top].y == polygon[bottom].y) {
    return;
  }
  const int a = polygon.TopEdgeEnd(top, 1);
  const int b = polygon.TopEdgeEnd(top, -1);
  const Chain left = polygon.LeftChain(a, b);
  const Chain right = left.start == a && left.step == 1 ? Chain{b, -1} : Chain{a, 1};
  polygon.ScanChain(left, bottom, Side::kLeft);
  polygon.ScanChain(right, bottom, Side::kRight);
  FillSpans(ClipRect.top + polygon[top].y, polygon[bottom].y + 1 - polygon[top].y, colour);
}

}  // namespace lib3d
