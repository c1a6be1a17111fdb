// Inclusive screen rectangles and the clipping arithmetic of the kernel.
#pragma once

#include <algorithm>

namespace bgi {

struct Rect {
  int left = 0;
  int top = 0;
  int right = -1;  // inclusive; right < left (or bottom < top) is empty
  int bottom = -1;

  bool operator==(const Rect&) const = default;
  bool Empty() const { return right < left || bottom < top; }
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The rectangle between two corners given in any order.
constexpr Rect Spanning(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The part of `r` that lies inside `clip` (empty when they do not meet).
constexpr Rect Intersect(const Rect& r, const Rect& clip) {
  return {std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
          std::min(r.bottom, clip.bottom)};
}

// `r` moved by (dx, dy).
constexpr Rect Offset(const Rect& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace bgi
