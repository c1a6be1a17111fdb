/*
 * Turns one polygon edge into table rows. ScanEdge passes an edge inside the clip rectangle to
 * ScanInsideEdge; it clips the others, and where the edge runs beside the rectangle it records
 * boundary codes above and below the scanned part.
 */
#include "saver/lib3d/edge_table.h"

#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/edge_scan.h"

namespace lib3d {

using edge_scan::Scan;
using edge_scan::SideRows;

int ScanInsideEdge(const LineEnds& edge, EdgeSide side, int row) {
  if (edge.y2 < edge.y1) {
    return row;
  }
  const int last = row + (edge.y2 - edge.y1);
  if (row >= 0 && last < kEdgeTableRows) {  // as every edge of a monotonic chain
    Scan(edge, SideRows<false>(side), row);
  } else {
    Scan(edge, SideRows<true>(side), row);
  }
  return last;
}

int ScanEdge(LineEnds edge, EdgeSide side, int row) {
  const Rect clip = ClipRect;
  if (BothInside(edge, clip)) {  // most edges: nothing to clip, no boundary rows
    return ScanInsideEdge(edge, side, row);
  }
  if (edge.y2 < edge.y1) {
    return row;
  }
  const SideRows<true> table(side);
  if (edge.y2 < clip.top || edge.y1 > clip.bottom) {
    return row;
  }
  LineEnds rows;  // the edge as clipped to the rectangle's rows only
  const ClipResult result = ClipLine(edge, clip, rows);
  if (result == ClipResult::kYReject) {
    return row;
  }
  if (result == ClipResult::kXReject) {
    table.RecordBoundary(row, rows.y1, rows.y2, rows.x1 <= clip.left);
    return row + (rows.y2 - rows.y1);
  }
  table.RecordBoundary(row, rows.y1, edge.y1 - 1, rows.x1 <= clip.left);
  Scan(edge, table, row + (edge.y1 - rows.y1));
  table.RecordBoundary(row + (edge.y2 + 1 - rows.y1), edge.y2 + 1, rows.y2, rows.x2 <= clip.left);
  return row + (rows.y2 - rows.y1);
}

}  // namespace lib3d
