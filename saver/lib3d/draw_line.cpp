#include "saver/lib3d/draw_line.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "saver/lib3d/bresenham_rows.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/line_clipper.h"
#include "saver/lib3d/vga_registers.h"

namespace lib3d {
namespace {

// A pixel's place counted from the page's start, eight to a byte: offset x 8
// + the bit's index from the left. A step along x is +-1 and a step down
// +640, so a byte is left exactly when offset x 8 + index crosses a multiple
// of 8, and the offset it yields wraps at 16 bits as the byte address does.
int32_t BitPlace(int x, int y) {
  return PixelOffset(x, y) * 8 + (x & 7);
}
uint16_t ByteOf(int32_t place) {
  return static_cast<uint16_t>(place >> 3);
}

// The mask of one byte's pixels from place `from` to place `to` (only their
// bit indexes count, 0 the leftmost).
uint8_t BitsBetween(int32_t from, int32_t to) {
  return static_cast<uint8_t>((0xFF >> (from & 7)) & (0xFF << (7 - (to & 7))));
}

constexpr int32_t kPlacesPerRow = kBytesPerRow * 8;

// One row's run of a line over places `low` to `high`, drawn in the line's
// direction: one write per byte it touches.
template <bool kRightward>
void WriteRowRun(MaskedWriter& out, int32_t low, int32_t high) {
  const int32_t low_byte = low >> 3;
  const int32_t high_byte = high >> 3;
  if (low_byte == high_byte) {
    out.Write(ByteOf(low), BitsBetween(low, high));
    return;
  }
  const int32_t whole = high_byte - low_byte - 1;
  if constexpr (kRightward) {
    out.Write(ByteOf(low), BitsBetween(low, 7));
    out.WriteWhole(static_cast<uint16_t>(low_byte + 1), whole, 1);
    out.Write(ByteOf(high), BitsBetween(0, high));
  } else {
    out.Write(ByteOf(high), BitsBetween(0, high));
    out.WriteWhole(static_cast<uint16_t>(high_byte - 1), whole, -1);
    out.Write(ByteOf(low), BitsBetween(low, 7));
  }
}

// Bresenham along x from `place`, `run` pixels to one side and `dy` rows
// down, a row at a time; the pixels of a run inside one byte of one row are
// merged into a single write.
template <bool kRightward>
void WalkXMajor(MaskedWriter& out, int32_t place, int32_t run, int32_t dy) {
  XMajorRows rows(run, dy);
  for (;;) {
    const XMajorRows::Row row = rows.Next();
    const int32_t span = row.pixels - 1;
    if constexpr (kRightward) {
      WriteRowRun<true>(out, place, place + span);
      place += row.pixels;
    } else {
      WriteRowRun<false>(out, place - span, place);
      place -= row.pixels;
    }
    if (row.last) {
      return;
    }
    place += kPlacesPerRow;
  }
}

void DrawXMajor(MaskedWriter& out, int x, int y, int dx, int dy) {
  const int32_t place = BitPlace(x, y);
  if (dx >= 0) {
    WalkXMajor<true>(out, place, dx, dy);
  } else {
    WalkXMajor<false>(out, place, -dx, dy);
  }
}

// Bresenham along y, one pixel per row, drifting `drift` (> 0) pixels
// toward `side` (+1 right, -1 left) over the `dy` rows, for the shallower
// of the y-major lines, whose steps along x come too often to be guessed:
// the error's sign gives a mask that picks both the error's change and the
// pixel place's, so the walk has no branch on it.
void WalkRows(MaskedWriter& out, int32_t place, int32_t side, int32_t drift, int32_t dy) {
  const int32_t stay = 2 * drift;
  const int32_t back = -2 * dy;
  int32_t error = 2 * drift - dy;
  for (int32_t rows = dy + 1; rows > 0; --rows) {
    out.Write(ByteOf(place), static_cast<uint8_t>(0x80 >> (place & 7)));
    const int32_t stepping = ~(error >> 31);  // all ones when the error is >= 0
    error += stay + (stepping & back);
    place += kPlacesPerRow + (stepping & side);
  }
}

// Bresenham along y with the axes swapped, for steep lines: the x-major
// walk hands out how many rows each pixel column gets, `drift` columns to
// one side over `dy` rows, so a column's rows keep one mask and need no
// error test.
template <bool kRightward>
void WalkColumns(MaskedWriter& out, int32_t place, int32_t drift, int32_t dy) {
  XMajorRows columns(dy, drift);
  for (;;) {
    const XMajorRows::Row column = columns.Next();
    out.WriteColumn(ByteOf(place), column.pixels, static_cast<uint8_t>(0x80 >> (place & 7)));
    if (column.last) {
      return;
    }
    place += column.pixels * kPlacesPerRow + (kRightward ? 1 : -1);
  }
}

// Lines at least this many rows per pixel column are walked a column at a
// time: their columns are long enough to pay for the walk's division.
constexpr int kColumnWalkSlope = 8;

void DrawYMajor(MaskedWriter& out, int x, int y, int dx, int dy) {
  if (dy >= kColumnWalkSlope * std::abs(dx)) {
    const int32_t place = BitPlace(x, y);
    if (dx >= 0) {
      WalkColumns<true>(out, place, dx, dy);
    } else {
      WalkColumns<false>(out, place, -dx, dy);
    }
    return;
  }
  WalkRows(out, BitPlace(x, y), dx < 0 ? -1 : 1, std::abs(dx), dy);
}

// The line in absolute coordinates, downward and clipped; false when
// nothing of it is drawn.
bool ClipToRect(const ScreenLine& relative, const Rect& clip, LineEnds& line) {
  line = {
      static_cast<int16_t>(relative.x1 + clip.left), static_cast<int16_t>(relative.y1 + clip.top),
      static_cast<int16_t>(relative.x2 + clip.left), static_cast<int16_t>(relative.y2 + clip.top)};
  if (line.y2 < line.y1) {
    std::swap(line.x1, line.x2);
    std::swap(line.y1, line.y2);
  }
  if (BothInside(line, clip)) {
    return true;
  }
  // Wholly above, below, left or right: nothing drawn, and the clipper,
  // whose moved ends stay between the ends, would reject it too.
  if (clip.top > line.y2 || clip.bottom < line.y1 || std::max(line.x1, line.x2) < clip.left ||
      std::min(line.x1, line.x2) > clip.right || !DifferencesFit16(line)) {
    return false;
  }
  LineEnds after_vertical;
  const ClipResult result = ClipLine(line, clip, after_vertical);
  return result != ClipResult::kYReject && result != ClipResult::kXReject;
}

void DrawClipped(MaskedWriter& out, const LineEnds& line) {
  const int dx = line.x2 - line.x1;
  const int dy = line.y2 - line.y1;
  if (std::abs(dx) >= dy) {
    DrawXMajor(out, line.x1, line.y1, dx, dy);
  } else {
    DrawYMajor(out, line.x1, line.y1, dx, dy);
  }
}

}  // namespace

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int16_t combine) {
  const ScreenLine line{x1, y1, x2, y2};
  DrawLines(&line, 1, colour, combine);
}

void DrawLines(const ScreenLine* lines, int count, uint8_t colour, int16_t combine) {
  const Rect clip = ClipRect;
  std::optional<MaskedWriter> out;  // made once the registers are set
  for (int i = 0; i < count; ++i) {
    LineEnds line;
    if (!ClipToRect(lines[i], clip, line)) {
      continue;
    }
    if (!out) {
      SetGraphicsRegister(kDataRotateRegister, combine != 0 ? kFunctionXor : kFunctionReplace);
      SelectSolidColour(colour);
      out.emplace();
    }
    DrawClipped(*out, line);
  }
}

}  // namespace lib3d
