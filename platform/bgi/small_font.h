// The small stroked font: the printable ASCII characters 32..126 drawn as
// short line segments on a grid of whole units.
//
// At character size 4 one unit is one pixel; size n scales every coordinate
// by n / 4. The cell is 9 units high: capitals fill rows 0..6 (the baseline is
// row 6), lower case rises to row 2, descenders reach row 8. Each glyph keeps
// at least its last unit column blank, so neighbours never touch.
#pragma once

#include <cstdint>

namespace bgi::font {

constexpr int kDesignSize = 4;  // the character size at which one unit is one pixel
constexpr int kCellHeight = 9;  // units, rows 0..8
constexpr unsigned char kFirstChar = 32;
constexpr unsigned char kLastChar = 126;

// One glyph: its advance in units and its strokes. `strokes` holds polylines
// separated by blanks; each polyline is a run of points written as two digits
// "xy" (column, row). A polyline of one point is a single dot.
struct Glyph {
  uint8_t advance = 0;
  const char* strokes = "";
};

// The glyph of a character, or nullptr for one the font does not have.
const Glyph* SmallFontGlyph(unsigned char c);

struct Point {
  int x = 0;
  int y = 0;
};

// Calls segment(from, to) for every stroke segment of the glyph, in units; a
// dot comes as a segment from a point to itself.
template <typename SegmentFn>
void ForEachSegment(const Glyph& glyph, SegmentFn&& segment) {
  const char* s = glyph.strokes;
  while (*s != '\0') {
    if (*s == ' ') {
      ++s;
      continue;
    }
    Point from{s[0] - '0', s[1] - '0'};
    s += 2;
    if (*s == '\0' || *s == ' ') segment(from, from);
    while (*s != '\0' && *s != ' ') {
      const Point to{s[0] - '0', s[1] - '0'};
      segment(from, to);
      from = to;
      s += 2;
    }
  }
}

}  // namespace bgi::font
