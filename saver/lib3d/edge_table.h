// The polygon filler's table of edge pixels, one row per scan line of the
// polygon being filled (row 0 is its first visible line), and the scanner
// that fills it from the polygon's edges.
#pragma once

#include <array>
#include <cstdint>

#include "saver/lib3d/line_clipper.h"

namespace lib3d {

// A mask of one bit (80h..01h), or a boundary code standing for a clip column
// (both codes lie above every mask).
constexpr uint8_t kLeftBoundary = 0xFF;
constexpr uint8_t kRightBoundary = 0xFE;

#pragma pack(push, 1)
struct EdgePixel {
  uint16_t offset = 0;  // byte within the page
  uint8_t mask = 0;     // bit of the pixel, or a boundary code
};

// The leftmost and rightmost pixel one edge covers on a row.
struct EdgeExtent {
  EdgePixel leftmost;
  EdgePixel rightmost;
};

struct EdgeRow {
  EdgeExtent left;   // of the polygon's left edge
  EdgeExtent right;  // of its right edge
};
#pragma pack(pop)
static_assert(sizeof(EdgeRow) == 12);

constexpr int kEdgeTableRows = 500;

inline std::array<EdgeRow, kEdgeTableRows> EdgeTable{};

enum class EdgeSide : uint8_t { kLeft, kRight };

// Records one edge of a polygon's left or right chain, top to bottom
// (y1 <= y2) in absolute coordinates, clipped to ClipRect, from table row
// `row` on: each row gets the leftmost and rightmost pixel the edge covers
// there, or a boundary code where the edge lies beside the clip rectangle.
// Returns the row the chain's next edge starts on: this edge's last row,
// which the next edge overwrites. An edge wholly above or below the
// rectangle, or one going up, records nothing and leaves the row as it was.
int ScanEdge(LineEnds edge, EdgeSide side, int row);

// ScanEdge for an edge whose endpoints both lie inside ClipRect, as the
// filler knows once for a whole polygon inside it: no clipping, no boundary
// rows.
int ScanInsideEdge(const LineEnds& edge, EdgeSide side, int row);

}  // namespace lib3d
