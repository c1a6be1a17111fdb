// The polygon filler's table of edge pixels, one row per scan line of the
// polygon being filled (row 0 is its first visible line).
#pragma once

#include <array>
#include <cstdint>

namespace lib3d {

// A mask of one bit (80h..01h), or a boundary code standing for a clip column.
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

}  // namespace lib3d
