// Convex polygons filled straight into planar video memory: the edges are
// scanned into a table of per-row pixel bounds, then each row is filled from
// the left edge's leftmost pixel to the right edge's rightmost, both included.
#pragma once

#include <cstdint>

#include "saver/lib3d/points.h"

namespace lib3d {

// `vertices` are viewport-relative, in boundary order (either direction).
// A polygon whose vertices share one y draws nothing. Leaves the registers as
// the graphics kernel expects them.
void FillConvexPolygon(const ScreenPoint* vertices, int16_t count, uint8_t colour);

// FillConvexPolygon without its shortcut for a triangle inside the clip
// rectangle: every row goes through the boundary codes. It leaves the same
// pixels, registers, latches and table rows as FillConvexPolygon.
void FillPolygonClipped(const ScreenPoint* vertices, int16_t count, uint8_t colour);

}  // namespace lib3d
