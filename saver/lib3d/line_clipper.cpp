/*
 * Moves a line's ends onto the clip rectangle in integer arithmetic, rows first and then columns.
 * Each end gets a code for the sides it lies beyond, and a side common to both ends rejects the
 * line. Column codes are taken afresh after the row pass, since that pass changes x.
 */
#include "saver/lib3d/line_clipper.h"

#include <cstdint>

namespace lib3d {
namespace {

constexpr uint8_t kLeftOf = 0x10;
constexpr uint8_t kRightOf = 0x20;
constexpr uint8_t kAbove = 0x40;
constexpr uint8_t kBelow = 0x80;

struct End {
  int32_t x = 0;
  int32_t y = 0;
};

uint8_t RowCode(const End& p, const Rect& clip) {
  return static_cast<uint8_t>((p.y < clip.top ? kAbove : 0) | (p.y > clip.bottom ? kBelow : 0));
}

uint8_t ColumnCode(const End& p, const Rect& clip) {
  return static_cast<uint8_t>((p.x < clip.left ? kLeftOf : 0) | (p.x > clip.right ? kRightOf : 0));
}

// (new - old) x numerator / denominator, the division truncating toward zero.
int32_t Scaled(int32_t moved, int32_t numerator, int32_t denominator) {
  return static_cast<int32_t>(static_cast<int64_t>(moved) * numerator / denominator);
}

// The caller has already rejected ends that share a side, so a nonzero code means dy is not zero.
// With top 0, the line (0, -10) to (30, 50) has its first end moved by 10 * 30 / 60 = 5, to (5,
// 0).
void MoveOntoRow(End& p, uint8_t code, const Rect& clip, int32_t dx, int32_t dy) {
  if (code == 0) {
    return;
  }
  const int32_t row = (code & kBelow) ? clip.bottom : clip.top;
  p.x += Scaled(row - p.y, dx, dy);
  p.y = row;
}

void MoveOntoColumn(End& p, uint8_t code, const Rect& clip, int32_t dx, int32_t dy) {
  if (code == 0) {
    return;
  }
  const int32_t column = (code & kRightOf) ? clip.right : clip.left;
  p.y += Scaled(column - p.x, dy, dx);
  p.x = column;
}

LineEnds ToLine(const End& a, const End& b) {
  return {a.x, a.y, b.x, b.y};
}

bool Fits16(int32_t value) {
  return value >= INT16_MIN && value <= INT16_MAX;
}

}  // namespace

bool DifferencesFit16(const LineEnds& line) {
  return Fits16(line.x2 - line.x1) && Fits16(line.y2 - line.y1);
}

ClipResult ClipLine(LineEnds& line, const Rect& clip, LineEnds& afterVertical) {
  End a{line.x1, line.y1};
  End b{line.x2, line.y2};
  // Set before the early returns, so an accepted or row-rejected line reports its original ends.
  afterVertical = line;
  const uint8_t rowA = RowCode(a, clip);
  const uint8_t rowB = RowCode(b, clip);
  if ((rowA | rowB | ColumnCode(a, clip) | ColumnCode(b, clip)) == 0) {
    return ClipResult::kInside;
  }
  if ((rowA & rowB) != 0) {
    return ClipResult::kYReject;
  }
  // Taken before either end moves, so that both moves use the same slope.
  const int32_t slopeX = b.x - a.x;
  const int32_t slopeY = b.y - a.y;
  MoveOntoRow(a, rowA, clip, slopeX, slopeY);
  MoveOntoRow(b, rowB, clip, slopeX, slopeY);
  afterVertical = ToLine(a, b);

  const uint8_t columnA = ColumnCode(a, clip);
  const uint8_t columnB = ColumnCode(b, clip);
  if ((columnA & columnB) != 0) {
    return ClipResult::kXReject;
  }
  // Measured again between the row-clipped ends, which the column moves start from.
  const int32_t dx = b.x - a.x;
  const int32_t dy = b.y - a.y;
  MoveOntoColumn(a, columnA, clip, dx, dy);
  MoveOntoColumn(b, columnB, clip, dx, dy);
  line = ToLine(a, b);
  return ClipResult::kClipped;
}

}  // namespace lib3d
