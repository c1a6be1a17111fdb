// The two-pass line clipper shared by the line drawer and the polygon edge
// scanner: first the endpoints are moved onto the clip rectangle's rows, then
// onto its columns.
#pragma once

#include <cstdint>

#include "saver/lib3d/draw_state.h"

namespace lib3d {

// Endpoints in absolute screen coordinates, held in 32 bits so that the
// polygon filler can hand over vertices that left the 16-bit range when
// their viewport's corner was added.
struct LineEnds {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
};

enum class ClipResult : uint8_t {
  kInside,   // both endpoints inside: unchanged
  kClipped,  // moved onto the rectangle
  kYReject,  // wholly above or wholly below
  kXReject,  // wholly left or wholly right between the clipped rows
};

// True when both endpoints lie inside `clip` (the clipper would accept the
// line unchanged); checked inline first, since most lines need no clipping.
inline bool BothInside(const LineEnds& line, const Rect& clip) {
  return line.x1 >= clip.left && line.x1 <= clip.right && line.x2 >= clip.left &&
         line.x2 <= clip.right && line.y1 >= clip.top && line.y1 <= clip.bottom &&
         line.y2 >= clip.top && line.y2 <= clip.bottom;
}

// True when x2 - x1 and y2 - y1 fit in signed 16 bits, as the line drawer's
// 16-bit arithmetic needs.
bool DifferencesFit16(const LineEnds& line);

// Clips `line` to `clip` in place (unchanged on a reject). `afterVertical`
// receives the endpoints as they stand after the vertical pass. The moves
// scale the differences with 64-bit products, so no difference is too wide
// to clip; moved endpoints lie on the rectangle or between the endpoints.
ClipResult ClipLine(LineEnds& line, const Rect& clip, LineEnds& afterVertical);

}  // namespace lib3d
