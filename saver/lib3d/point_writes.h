// The masked writes that plot a point list's pixels in one colour, worked
// out a batch at a time: the entries inside ClipRect become packed writes
// (MaskedWriter::Pack) in the list's order, with the range their offsets
// lie in, so that the caller sends them as one string of exchanges and the
// loop that picks them tests nothing. On a CPU with AVX-512 sixteen entries
// are tested and compacted together, with no branch on each one's outcome.
#pragma once

#include <array>
#include <cstdint>

#include "saver/lib3d/plot_points.h"
#include "saver/lib3d/points.h"
#include "saver/lib3d/vga_registers.h"

namespace lib3d {

class PointWrites {
 public:
  static constexpr int kBatch = 1024;  // entries a call at most
  static constexpr int kLanes = 16;
  static constexpr int kWidestEntry = 16;  // bytes
  // Room for a whole vector of writes stored past the last one.
  using WriteList = std::array<uint32_t, kBatch + kLanes>;

  // Reads ClipRect and picks the path this CPU can run.
  PointWrites();

  // Entries first to first + n - 1 of `list` (0 < n <= kBatch): the writes
  // of those inside ClipRect go into `writes`, in order, and their count is
  // returned; `span` then holds every one of their offsets, or is empty
  // when there are none.
  int Collect(const PointList& list, int first, int n, WriteList& writes,
              MaskedWriter::Span& span) const {
    return wide_ && list.stride <= kWidestEntry ? CollectWide(list, first, n, writes, span)
                                                : CollectPlain(list, first, n, writes, span);
  }

  // Each path on its own, for comparing them. CollectWide only where
  // WideAvailable, for entries of up to kWidestEntry bytes.
  int CollectPlain(const PointList& list, int first, int n, WriteList& writes,
                   MaskedWriter::Span& span) const;
  int CollectWide(const PointList& list, int first, int n, WriteList& writes,
                  MaskedWriter::Span& span) const;
  static bool WideAvailable();

 private:
  PointClip clip_;
  bool wide_ = false;
};

}  // namespace lib3d
