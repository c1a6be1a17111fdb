#include "saver/lib3d/fill_polygon.h"

#include <algorithm>

#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/edge_scan.h"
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

// FillSpan's writes through a MaskedWriter.
class SpanWriter {
 public:
  [[gnu::always_inline]] explicit SpanWriter(MaskedWriter& out) : out_(out) {}

  [[gnu::always_inline]] void WriteOneOrTwo(uint16_t offset, uint8_t first_mask,
                                            uint8_t second_mask, uint32_t second) {
    out_.WriteOneOrTwo(offset, first_mask, second_mask, second);
  }
  // Bytes a..b, b >= a + 2: a under `first`, the whole bytes between, b
  // under `last`.
  [[gnu::always_inline]] void WriteWide(uint16_t a, uint8_t first, uint16_t b, uint8_t last) {
    out_.Write(a, first);
    out_.WriteWhole(static_cast<uint16_t>(a + 1), b - a - 1, 1);
    out_.Write(b, last);
  }

 private:
  MaskedWriter& out_;
};

// FillSpan's writes for spans whose bytes all lie off the shown page in the
// window, on the writer's state held in locals: a span two bytes at a time,
// in order, the last pair perhaps of one byte.
class HiddenSpanWriter {
 public:
  [[gnu::always_inline]] explicit HiddenSpanWriter(MaskedWriter& out)
      : out_(out), spans_(out.Suspend()) {}
  [[gnu::always_inline]] ~HiddenSpanWriter() { out_.Resume(spans_); }
  HiddenSpanWriter(const HiddenSpanWriter&) = delete;
  HiddenSpanWriter& operator=(const HiddenSpanWriter&) = delete;

  [[gnu::always_inline]] void WriteOneOrTwo(uint16_t offset, uint8_t first_mask,
                                            uint8_t second_mask, uint32_t second) {
    spans_.ExchangeOneOrTwo(offset, first_mask, second_mask, second);
  }
  [[gnu::always_inline]] void WriteWide(uint16_t a, uint8_t first, uint16_t b, uint8_t last) {
    spans_.ExchangeOneOrTwo(a, first, 0xFF, 1);
    int32_t at = a + 2;
    for (; b - at >= 2; at += 2) {
      spans_.ExchangeOneOrTwo(static_cast<uint16_t>(at), 0xFF, 0xFF, 1);
    }
    const auto second = static_cast<uint32_t>(b - at);  // 0 or 1
    spans_.ExchangeOneOrTwo(static_cast<uint16_t>(at), second != 0 ? 0xFF : last, last, second);
  }

 private:
  MaskedWriter& out_;
  MaskedWriter::HiddenSpans spans_;
};

// From byte a's pixel ma and every pixel right of it to byte b's pixel mb and
// every pixel left of it, a byte at a time between the two end bytes. A span
// of one byte or two, nearly every one a bird's triangle has, is written
// without a branch on which.
template <typename Writer>
[[gnu::always_inline]] inline void FillSpan(uint16_t a, uint8_t ma, uint16_t b, uint8_t mb,
                                            Writer& out) {
  const auto from_ma = static_cast<uint8_t>(ma | (ma - 1));  // ma and every pixel right of it
  const auto to_mb = static_cast<uint8_t>(~(mb - 1));        // mb and every pixel left of it
  const auto apart = static_cast<uint32_t>(b - a);
  if (apart < 2) [[likely]] {
    // Of one byte, both pixels' masks; of two, ma's.
    const auto first = static_cast<uint8_t>(from_ma & (to_mb | (0 - apart)));
    if (first == 0) {
      return;  // one byte, ma left of mb
    }
    out.WriteOneOrTwo(a, first, to_mb, apart);
    return;
  }
  if (a > b) {
    return;
  }
  out.WriteWide(a, from_ma, b, to_mb);
}

// From the left edge's leftmost pixel to the right edge's rightmost.
void FillRow(const EdgeRow& row, const ClipColumns& columns, SpanWriter& out) {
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
    MaskedWriter writer;
    SpanWriter out(writer);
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

// The chains FindChains finds for a polygon of three corners, worked out
// with the corners' neighbours from tables instead of walks round the
// polygon.
class TriangleChains {
 public:
  // False when the corners share one y.
  bool Find(const ScreenPoint* v) {
    // Selects rather than branches: which corner is the top one is as good
    // as random. A corner above the top cannot also lie below the bottom.
    top_ = v[1].y < v[0].y ? 1 : 0;
    bottom_ = v[1].y > v[0].y ? 1 : 0;
    top_ = v[2].y < v[top_].y ? 2 : top_;
    bottom_ = v[2].y > v[bottom_].y ? 2 : bottom_;
    if (v[top_].y == v[bottom_].y) {
      return false;
    }
    const int a = v[kNext[top_]].y == v[top_].y ? kNext[top_] : top_;
    const int b = v[kPrevious[top_]].y == v[top_].y ? kPrevious[top_] : top_;
    bool forward_from_a = v[b].x > v[a].x;
    if (v[a].x == v[b].x) {
      const int64_t e1x = v[kNext[a]].x - v[b].x;
      const int64_t e1y = v[kNext[a]].y - v[b].y;
      const int64_t e2x = v[kPrevious[b]].x - v[b].x;
      const int64_t e2y = v[kPrevious[b]].y - v[b].y;
      forward_from_a = e1x * e2y - e1y * e2x < 0;
    }
    left_ = forward_from_a ? Chain{a, 1} : Chain{b, -1};
    right_ = forward_from_a ? Chain{b, -1} : Chain{a, 1};
    return true;
  }

  int top() const { return top_; }
  int bottom() const { return bottom_; }

  // Each edge of the chain on kSide, top to bottom, as `scan (i, j)`.
  template <EdgeSide kSide, typename EdgeScanner>
  void ForEachEdge(EdgeScanner scan) const {
    const Chain chain = kSide == EdgeSide::kLeft ? left_ : right_;
    for (int i = chain.start; i != bottom_;) {
      const int j = chain.step > 0 ? kNext[i] : kPrevious[i];
      scan(i, j);
      i = j;
    }
  }

 private:
  static constexpr int kNext[3] = {1, 2, 0};
  static constexpr int kPrevious[3] = {2, 0, 1};

  int top_ = 0;
  int bottom_ = 0;
  Chain left_;
  Chain right_;
};

// True when every corner lies inside the clip rectangle, so that every edge
// does and none needs clipping, and the rectangle, like every viewport on
// the screen, lies within the page's columns and has fewer rows than the
// table.
bool TriangleInside(const ScreenPoint* v, const TriangleChains& chains, const Rect& clip) {
  const auto width = static_cast<uint32_t>(clip.right - clip.left);
  const auto height = static_cast<uint32_t>(clip.bottom - clip.top);
  return clip.left >= 0 && clip.right < edge_scan::kPageColumns &&
         height < static_cast<uint32_t>(kEdgeTableRows) &&
         static_cast<uint32_t>(v[chains.top()].y) <= height &&
         static_cast<uint32_t>(v[chains.bottom()].y) <= height &&
         static_cast<uint32_t>(v[0].x) <= width && static_cast<uint32_t>(v[1].x) <= width &&
         static_cast<uint32_t>(v[2].x) <= width;
}

// The chain on kSide of a triangle for which TriangleInside holds, its
// corners `x`, `y` made absolute.
template <EdgeSide kSide>
void ScanInsideChain(const int32_t* x, const int32_t* y, const TriangleChains& chains) {
  int row = 0;
  chains.ForEachEdge<kSide>([&](int i, int j) {
    edge_scan::ScanDownEdge({x[i], y[i], x[j], y[j]}, kSide, row);
    row += y[j] - y[i];
  });
}

// Table rows 0..rows - 1, none with a boundary code, through `out`.
template <typename Writer>
void FillTableRows(int32_t rows, Writer& out) {
  for (int32_t row = 0; row < rows; ++row) {
    const EdgeRow& r = EdgeTable[row];
    FillSpan(r.left.leftmost.offset, r.left.leftmost.mask, r.right.rightmost.offset,
             r.right.rightmost.mask, out);
  }
}

// A triangle for which TriangleInside holds: both its chains run down
// without turning back, so they write every row of the table, none with a
// boundary code, and no row needs trimming.
void FillInsideTriangle(const ScreenPoint* v, const TriangleChains& chains, const Rect& clip,
                        uint8_t colour) {
  const int32_t x[3] = {v[0].x + clip.left, v[1].x + clip.left, v[2].x + clip.left};
  const int32_t y[3] = {v[0].y + clip.top, v[1].y + clip.top, v[2].y + clip.top};
  ScanInsideChain<EdgeSide::kLeft>(x, y, chains);
  ScanInsideChain<EdgeSide::kRight>(x, y, chains);
  const int32_t rows = v[chains.bottom()].y + 1 - v[chains.top()].y;
  SelectSolidColour(colour);
  {
    MaskedWriter out;  // done with before the registers are restored
    // The rows' bytes, and the one after them that a span of one byte reads.
    const MaskedWriter::Span bytes{static_cast<uint32_t>(y[chains.top()] * kBytesPerRow),
                                   static_cast<uint32_t>(rows * kBytesPerRow + 1)};
    if (out.Hides(bytes)) [[likely]] {
      HiddenSpanWriter hidden(out);
      FillTableRows(rows, hidden);
    } else {
      SpanWriter plain(out);
      FillTableRows(rows, plain);
    }
  }
  RestoreVgaState();
}

// A triangle that reaches the clip rectangle's rows but lies wholly left or
// wholly right of it, as the clipping path takes one: every edge is
// rejected beside the rectangle, so both sides of each visible row record
// the near column's boundary code, and the colour goes out for rows that
// are all skipped. False, doing nothing, for any other triangle.
bool FillTriangleBeside(const ScreenPoint* v, const TriangleChains& chains, const Rect& clip,
                        uint8_t colour) {
  const int32_t width = clip.right - clip.left;
  const int32_t height = clip.bottom - clip.top;
  const bool left = v[0].x < 0 && v[1].x < 0 && v[2].x < 0;
  const bool right = v[0].x > width && v[1].x > width && v[2].x > width;
  if (!(left || right) || width < 0 || height >= kEdgeTableRows) {
    return false;
  }
  const int32_t first = std::max<int32_t>(v[chains.top()].y, 0) + clip.top;
  const int32_t last = std::min<int32_t>(v[chains.bottom()].y, height) + clip.top;
  edge_scan::SideRows<true>(EdgeSide::kLeft).RecordBoundary(0, first, last, left);
  edge_scan::SideRows<true>(EdgeSide::kRight).RecordBoundary(0, first, last, left);
  SelectSolidColour(colour);
  RestoreVgaState();
  return true;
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
  if (count == 3) {  // every polygon the scene draws
    TriangleChains chains;
    if (!chains.Find(vertices)) {
      return;  // flat: nothing to draw, as for any polygon
    }
    const Rect clip = ClipRect;
    if (TriangleInside(vertices, chains, clip)) {
      FillInsideTriangle(vertices, chains, clip, colour);
      return;
    }
    if (vertices[chains.bottom()].y < 0 || vertices[chains.top()].y > clip.bottom - clip.top) {
      RestoreVgaState();  // wholly above or below: no edge reaches a row, no row is filled
      return;
    }
    if (FillTriangleBeside(vertices, chains, clip, colour)) {
      return;
    }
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
