// PointProjection for a whole object's vertices at once, for records that
// each carry a world point and the screen point being drawn. On a CPU with
// AVX-512 sixteen vertices go through the projection together, the two
// divisions of each done as exact double divisions in the lanes; elsewhere
// each vertex is projected on its own.
#pragma once

#include <cstdint>

#include "saver/lib3d/viewer.h"

namespace lib3d {

// Entries of `stride` bytes from `base`: each a WorldPoint at byte 0 and
// the VisibleScreenPoint being drawn at byte `recordAt`, within the entry.
struct WorldEntries {
  uint8_t* base = nullptr;
  int32_t stride = 0;
  int32_t recordAt = 0;
};

class PointBatchProjection : public PointProjection {
 public:
  static constexpr int kLanes = 16;
  static constexpr int kChunk = 8 * kLanes;  // entries loaded before any is written

  PointBatchProjection(const Viewer& viewer, int16_t marginY, int16_t marginX);

  // PointProjection::Project for entries 0 to n - 1 (n > 0), each one's
  // depth into depths[i]; returns 1 when any of them is visible.
  int16_t Project(const WorldEntries& entries, int n, int32_t* depths) const {
    return wide_ && WideStride(entries.stride) ? ProjectWide(entries, n, depths)
                                               : ProjectPlain(entries, n, depths);
  }

  // Strides the vector path takes: whole words, three entries' points in
  // 64 bytes.
  static constexpr bool WideStride(int32_t stride) {
    return stride % 4 == 0 && stride >= 12 && 2 * stride + 12 <= 64;
  }

  // Each path on its own, for comparing them. ProjectWide only where
  // WideAvailable, for a WideStride.
  int16_t ProjectPlain(const WorldEntries& entries, int n, int32_t* depths) const;
  int16_t ProjectWide(const WorldEntries& entries, int n, int32_t* depths) const;
  static bool WideAvailable();

 private:
  bool wide_ = false;
};

}  // namespace lib3d
