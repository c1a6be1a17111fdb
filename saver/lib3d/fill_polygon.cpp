#include "saver/lib3d/fill_polygon.h"

#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/edge_table.h"
#include "saver/lib3d/vga_registers.h"

namespace lib3d {
namespace {

// A boundary code as the clip column's single-bit mask; masks stay as they are.
uint8_t ResolveBoundary(uint8_t code, const ClipColumns& columns) {
  if (code < kRightBoundary) {
    return code;
  }
  return code == kLeftBoundary ? columns.leftMask : columns.rightMask;
}

// From byte a's pixel ma and every pixel right of it to byte b's pixel mb and
// every pixel left of it, a byte at a time between the two end bytes.
[[gnu::always_inline]] inline void FillSpan(uint16_t a, uint8_t ma, uint16_t b, uint8_t mb,
                                            MaskedWriter& out) {
  const uint8_t from_ma = static_cast<uint8_t>(ma | (ma - 1));  // ma and every pixel right of it
  const uint8_t to_mb = static_cast<uint8_t>(~(mb - 1));        // mb and every pixel left of it
  if (a > b) {
    return;
  }
  if (a == b) {
    if (ma >= mb) {
      out.Write(a, static_cast<uint8_t>(from_ma & to_mb));
    }
    return;
  }
  out.Write(a, from_ma);
  out.WriteWhole(static_cast<uint16_t>(a + 1), b - a - 1, 1);
  out.Write(b, to_mb);
}

// From the left edge's leftmost pixel to the right edge's rightmost.
void FillRow(const EdgeRow& row, const ClipColumns& columns, MaskedWriter& out) {
  const uint8_t left_code = row.left.leftmost.mask;
  const uint8_t right_code = row.right.rightmost.mask;
  if (left_code >= kRightBoundary && right_code == left_code) {
    return;  // the polygon lies wholly beside the clip rectangle on this row
  }
  FillSpan(row.left.leftmost.offset, ResolveBoundary(left_code, columns),
           row.right.rightmost.offset, ResolveBoundary(right_code, columns), out);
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
    MaskedWriter out;
    const ClipColumns columns = ClipEdges;  // not read again after every byte stored
    for (int32_t row = 0; row < n; ++row) {
      FillRow(EdgeTable[row], columns, out);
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

  // True when every vertex, made absolute, lies inside the clip rectangle:
  // then so does every edge, and none needs clipping.
  bool Inside(const Rect& clip) const {
    for (int i = 0; i < count_; ++i) {
      const int32_t x = v_[i].x + clip.left;
      const int32_t y = v_[i].y + clip.top;
      if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) {
        return false;
      }
    }
    return true;
  }

  // `scan` is ScanEdge, or ScanInsideEdge for a polygon inside the clip
  // rectangle.
  template <typename EdgeScanner>
  void ScanChain(Chain chain, int bottom, EdgeSide side, const Rect& clip, EdgeScanner scan) const {
    int row = 0;
    for (int i = chain.start; i != bottom;) {
      const int j = Step(i, chain.step);
      row = scan({v_[i].x + clip.left, v_[i].y + clip.top, v_[j].x + clip.left, v_[j].y + clip.top},
                 side, row);
      i = j;
    }
  }

  template <typename EdgeScanner>
  void ScanChains(Chain left, Chain right, int bottom, const Rect& clip, EdgeScanner scan) const {
    ScanChain(left, bottom, EdgeSide::kLeft, clip, scan);
    ScanChain(right, bottom, EdgeSide::kRight, clip, scan);
  }

 private:
  const ScreenPoint* v_;
  int count_;
};

// A triangle whose corners all lie inside the clip rectangle: both its
// chains run down without turning back, so they write every row of the
// table, none with a boundary code, and no row needs trimming.
void FillInsideTriangle(const PolygonWalk& triangle, int top, int bottom, Chain left, Chain right,
                        const Rect& clip, uint8_t colour) {
  triangle.ScanChains(left, right, bottom, clip, ScanInsideEdge);
  const int32_t rows = triangle[bottom].y + 1 - triangle[top].y;
  SelectSolidColour(colour);
  {
    MaskedWriter out;  // done with before the registers are restored
    for (int32_t row = 0; row < rows; ++row) {
      const EdgeRow& r = EdgeTable[row];
      FillSpan(r.left.leftmost.offset, r.left.leftmost.mask, r.right.rightmost.offset,
               r.right.rightmost.mask, out);
    }
  }
  RestoreVgaState();
}

// The chains of a polygon, top to bottom, or nothing when its vertices share
// one y.
struct Chains {
  int top = 0;
  int bottom = 0;
  Chain left;
  Chain right;
};

bool FindChains(const PolygonWalk& polygon, Chains& chains) {
  polygon.FindTopAndBottom(chains.top, chains.bottom);
  if (polygon[chains.top].y == polygon[chains.bottom].y) {
    return false;
  }
  const int a = polygon.TopEdgeEnd(chains.top, 1);
  const int b = polygon.TopEdgeEnd(chains.top, -1);
  chains.left = polygon.LeftChain(a, b);
  chains.right = chains.left.start == a && chains.left.step == 1 ? Chain{b, -1} : Chain{a, 1};
  return true;
}

void FillPolygonWalk(const PolygonWalk& polygon, const Chains& chains, uint8_t colour) {
  const Rect clip = ClipRect;
  if (polygon.Inside(clip)) {
    polygon.ScanChains(chains.left, chains.right, chains.bottom, clip, ScanInsideEdge);
  } else {
    polygon.ScanChains(chains.left, chains.right, chains.bottom, clip, ScanEdge);
  }
  FillSpans(ClipRect.top + polygon[chains.top].y,
            polygon[chains.bottom].y + 1 - polygon[chains.top].y, colour);
}

}  // namespace

void FillConvexPolygon(const ScreenPoint* vertices, int16_t count, uint8_t colour) {
  if (count == 3) {  // every polygon the scene draws; the walk then knows its length
    const PolygonWalk triangle(vertices, 3);
    Chains chains;
    if (!FindChains(triangle, chains)) {
      return;
    }
    const Rect clip = ClipRect;
    if (triangle.Inside(clip)) {
      FillInsideTriangle(triangle, chains.top, chains.bottom, chains.left, chains.right, clip,
                         colour);
    } else {
      FillPolygonWalk(triangle, chains, colour);
    }
    return;
  }
  FillPolygonClipped(vertices, count, colour);
}

void FillPolygonClipped(const ScreenPoint* vertices, int16_t count, uint8_t colour) {
  if (count <= 0) {
    return;
  }
  const PolygonWalk polygon(vertices, count);
  Chains chains;
  if (FindChains(polygon, chains)) {
    FillPolygonWalk(polygon, chains, colour);
  }
}

}  // namespace lib3d
