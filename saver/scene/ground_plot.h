// Points on the ground that each carry their own screen record, projected a
// batch at a time and plotted: the ground lights and the ground text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "saver/lib3d/ground_batch.h"
#include "saver/lib3d/plot_points.h"
#include "saver/lib3d/points.h"
#include "saver/lib3d/viewer.h"

namespace scene {

// Entries 0 to count - 1 get their records rewritten in absolute screen
// coordinates, and those inside ClipRect are plotted in the entries' order,
// each in colourOf(entry), the entry's first byte given. A point that
// cannot be drawn keeps its old record with NOT_VISIBLE set in x, moved by
// the viewport's left edge: NOT_VISIBLE | x + left is below left, or after
// the 16-bit wrap at least left + 32768, so such a record lies inside the
// clip rectangle, and is plotted, only when that is 32768 pixels wide or more.
template <typename ColourOf>
void ProjectAndPlotGround(const lib3d::Viewer& viewer, const lib3d::GroundEntries& entries,
                          int count, ColourOf colourOf) {
  using Projection = lib3d::GroundBatchProjection;
  const Projection projection(viewer);
  lib3d::PointPlotter plotter;
  Projection::IndexList inside;
  for (int first = 0; first < count; first += Projection::kBatch) {
    const int n =
        projection.Project(entries, first, std::min(Projection::kBatch, count - first), inside);
    for (int k = 0; k < n; ++k) {
      const uint8_t* const entry = entries.base + inside[k] * entries.stride;
      lib3d::ScreenPoint record;
      std::memcpy(&record, entry + entries.recordAt, sizeof record);
      plotter.PlotInside(record.x, record.y, colourOf(entry));
    }
  }
}

}  // namespace scene
