// Ground points projected a batch at a time, for a field of points that
// each carry their own screen record: every record is rewritten in absolute
// coordinates, and the points whose new record lies inside ClipRect come
// back as a list of indexes in their original order, so that the caller's
// plot loop tests nothing. On a CPU with AVX-512 sixteen points go through
// the projection together, with no branch on what each point turns out to
// be; elsewhere the points are copied a block at a time into lanes of
// their own, which a loop without branches projects in vector registers.
#pragma once

#include <array>
#include <cstdint>

#include "saver/lib3d/plot_points.h"
#include "saver/lib3d/viewer.h"

namespace lib3d {

// Entries of `stride` bytes from `base`: each a GroundPoint at byte 0 and
// the ColouredScreenPoint being drawn at byte `recordAt`, within the entry.
struct GroundEntries {
  uint8_t* base = nullptr;
  int32_t stride = 0;
  int32_t recordAt = 0;
};

struct GroundLanes;

class GroundBatchProjection : public GroundProjection {
 public:
  static constexpr int kBatch = 1024;  // entries a call at most
  static constexpr int kLanes = 16;
  static constexpr int kWidestEntry = 16;  // bytes
  // Room for a whole vector of indexes stored past the last one.
  using IndexList = std::array<uint16_t, kBatch + kLanes>;

  // Reads ClipRect, the left and top it moves the records by and the
  // rectangle it tests them against, and picks the path this CPU can run.
  explicit GroundBatchProjection(const Viewer& viewer);

  // Entries first to first + n - 1 (0 < n <= kBatch): each record becomes
  // GroundProjection::Project's point (NOT_VISIBLE set in the old x when it
  // cannot be drawn) moved by ClipRect's left and top in 16-bit arithmetic.
  // Returns how many of the new records lie inside ClipRect; their indexes
  // are in `inside`, ascending.
  int Project(const GroundEntries& entries, int first, int n, IndexList& inside) const {
    return wide_ && entries.stride <= kWidestEntry ? ProjectWide(entries, first, n, inside)
                                                   : ProjectPlain(entries, first, n, inside);
  }

  // Each path on its own, for comparing them. ProjectWide only where
  // WideAvailable, for entries of up to kWidestEntry bytes.
  int ProjectPlain(const GroundEntries& entries, int first, int n, IndexList& inside) const;
  int ProjectWide(const GroundEntries& entries, int first, int n, IndexList& inside) const;
  static bool WideAvailable();

 private:
  struct LaneTerms;
  LaneTerms TermsForLanes() const;
  static void ProjectLanes(const LaneTerms& terms, GroundLanes& lanes, int n);

  int16_t left_ = 0;
  int16_t top_ = 0;
  PointClip clip_;
  bool wide_ = false;
};

}  // namespace lib3d
