// Single pixels from strided point lists, straight into planar video memory.
// Coordinates are absolute; entries outside ClipRect (a NOT_VISIBLE x among
// them) are skipped. Each call leaves the registers as the graphics kernel
// expects them. Lists must hold at least one entry.
#pragma once

#include <cstdint>

#include "saver/lib3d/points.h"

namespace lib3d {

// Each entry in its own colour (byte 4).
void PlotColouredPoints(const PointList& list);
void PlotPoints(const PointList& list, uint8_t colour);
// Colour 0: removes what PlotPoints or PlotColouredPoints drew there.
void ErasePoints(const PointList& list);

}  // namespace lib3d
