// The small stroked font: the printable ASCII characters 32..126 drawn as
// short line segments on a grid of whole units.
//
// At character size 4 one unit is one pixel; size n scales every coordinate
// by n / 4. The cell is 12 units high: rows 0..2 are room above the capitals,
// capitals fill rows 3..9 (the baseline is row 9), lower case rises to row 5,
// descenders reach row 11. Text set at the top of the screen thus keeps its
// first three rows blank: the scene erases that corner every frame. Each glyph
// keeps at least its last unit column blank, so neighbours never touch.
#pragma once

#include <cstdint>

namespace bgi::font {

constexpr int kDesignSize = 4;   // the character size at which one unit is one pixel
constexpr int kTopRoom = 3;      // units of blank rows above the capitals
constexpr int kCellHeight = 12;  // units, rows 0..11
constexpr unsigned char kFirstChar = 32;
constexpr unsigned char kLastChar = 126;

// One glyph: its advance in units and its strokes. `strokes` holds polylines
// separated by blanks; each polyline is a run of points written as two digits
// "xy" (column, row), the row counted from the capitals' top (0..8), below the
// cell's top room. A polyline of one point is a single dot.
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

// Calls segment(from, to) for every stroke segment of the glyph, in units of
// the cell (rows include the top room); a dot comes as a segment from a point
// to itself.
template <typename SegmentFn>
void ForEachSegment(const Glyph& glyph, SegmentFn&& segment) {
  const char* s = glyph.strokes;
  while (*s != '\0') {
    if (*s == ' ') {
      ++s;
      continue;
    }
    Point from{s[0] - '0', kTopRoom + s[1] - '0'};
    s += 2;
    if (*s == '\0' || *s == ' ') segment(from, from);
    while (*s != '\0' && *s != ' ') {
      const Point to{s[0] - '0', kTopRoom + s[1] - '0'};
      segment(from, to);
      from = to;
      s += 2;
    }
  }
}

}  // namespace bgi::font
