#include "saver/lib3d/point_batch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "saver/lib3d/wide_lanes.h"

namespace lib3d {

PointBatchProjection::PointBatchProjection(const Viewer& viewer, int16_t marginY, int16_t marginX)
    : PointProjection(viewer, marginY, marginX), wide_(WideAvailable()) {}

int16_t PointBatchProjection::ProjectPlain(const WorldEntries& entries, int n,
                                           int32_t* depths) const {
  int16_t anyVisible = 0;
  for (int i = 0; i < n; ++i) {
    uint8_t* const entry = entries.base + i * entries.stride;
    WorldPoint point;
    std::memcpy(&point, entry, sizeof point);
    VisibleScreenPoint screen;
    std::memcpy(&screen, entry + entries.recordAt, sizeof screen);
    anyVisible =
        static_cast<int16_t>(anyVisible | PointProjection::Project(point, screen, depths[i]));
    std::memcpy(entry + entries.recordAt, &screen, sizeof screen);
  }
  return anyVisible;
}

#if defined(__x86_64__)

namespace {

using wide::At;
using wide::FirstBytes;
using wide::Low16;
using wide::WideScaled;

// A projection row, broadcast.
struct WideRow {
  __m512i x, y, z, eye;
};

MG_AVX512 inline WideRow Broadcast(const std::array<uint32_t, 3>& row, uint32_t eyeTerm) {
  return {_mm512_set1_epi32(static_cast<int32_t>(row[0])),
          _mm512_set1_epi32(static_cast<int32_t>(row[1])),
          _mm512_set1_epi32(static_cast<int32_t>(row[2])),
          _mm512_set1_epi32(static_cast<int32_t>(eyeTerm))};
}

struct WidePoint {
  __m512i x, y, z;
};

// (d . row) >> 3 in each lane: wrapping 32-bit products and sums, the shift
// arithmetic.
MG_AVX512 inline __m512i WideComponent(const WideRow& row, const WidePoint& p) {
  const __m512i sum = _mm512_add_epi32(
      _mm512_add_epi32(_mm512_mullo_epi32(p.x, row.x), _mm512_mullo_epi32(p.y, row.y)),
      _mm512_add_epi32(_mm512_mullo_epi32(p.z, row.z), row.eye));
  return _mm512_srai_epi32(sum, 3);
}

// Lanes where lowest <= v <= highest, of those in `lanes`.
MG_AVX512 inline __mmask16 Between(__mmask16 lanes, __m512i v, __m512i lowest, __m512i highest) {
  return _mm512_mask_cmple_epi32_mask(_mm512_mask_cmpge_epi32_mask(lanes, v, lowest), v, highest);
}

// A step's sixteen points are read through six 64-byte windows, one at
// every third entry, each holding its three entries' points (the last one
// only its first); a dword permute of each pair of windows moves their six
// points' x, y or z into six lanes. Dword t of a pair is dword t of its
// first window, or dword t - 16 of its second.
// The records are written through six windows too, each at its first
// entry's record: byte permutes of the records' x and y words and visible
// flags give a window's bytes, and the same permutes of flags in bit 7 the
// bytes to write (x and y only where the depth is 1 or more), every other
// byte taken from a flag's zero upper bytes. Byte t of the first window is
// byte `records[t]` of (words, flags); window j's is 12 j bytes on.
struct Windows {
  int32_t stride = 0;
  __m512i tables[3];  // x, y, z
  __m512i records;
};

MG_AVX512 inline Windows MakeWindows(int32_t stride) {
  Windows w;
  w.stride = stride;
  for (int c = 0; c < 3; ++c) {
    alignas(64) int32_t table[PointBatchProjection::kLanes];
    for (int lane = 0; lane < PointBatchProjection::kLanes; ++lane) {
      const int inPair = lane % 6;
      table[lane] = 16 * (inPair / 3) + stride / 4 * (inPair % 3) + c;
    }
    w.tables[c] = _mm512_load_si512(table);
  }
  constexpr uint8_t kZeroByte = 64 + 1;
  alignas(64) uint8_t records[64];
  for (int t = 0; t < 64; ++t) {
    const int entry = t / stride;
    const int byte = t % stride;
    records[t] = entry >= 3 || byte >= 5 ? kZeroByte
                 : byte < 4              ? static_cast<uint8_t>(4 * entry + byte)
                                         : static_cast<uint8_t>(64 + 4 * entry);
  }
  w.records = _mm512_load_si512(records);
  return w;
}

// The points of the entries from `step` on, `remaining` of them at most;
// the windows' bytes past the last entry's point are read nowhere.
MG_AVX512 inline WidePoint Load(const Windows& w, const uint8_t* step, int remaining) {
  __m512i window[6];
#pragma GCC unroll 6
  for (int j = 0; j < 6; ++j) {
    const int entries = std::min(remaining - 3 * j, 3);
    window[j] = _mm512_maskz_loadu_epi8(
        FirstBytes(entries <= 0 ? 0 : (entries - 1) * w.stride + 12), At(step, 3 * j * w.stride));
  }
  __m512i c[3];
#pragma GCC unroll 3
  for (int k = 0; k < 3; ++k) {
    const __m512i pair0 = _mm512_permutex2var_epi32(window[0], w.tables[k], window[1]);
    const __m512i pair1 = _mm512_permutex2var_epi32(window[2], w.tables[k], window[3]);
    const __m512i pair2 = _mm512_permutex2var_epi32(window[4], w.tables[k], window[5]);
    c[k] = _mm512_mask_blend_epi32(0xF000, _mm512_mask_blend_epi32(0x0FC0, pair0, pair1), pair2);
  }
  return {c[0], c[1], c[2]};
}

// A step's new records: x and y (`words`) to be written only where
// `ahead`, the visible flag (`flags`, 0 or 1) in every lane of `lanes`.
struct Records {
  __m512i words, flags;
  __mmask16 ahead, lanes;
};

// A step's records, to the records from `to` on.
MG_AVX512 inline void Store(const Windows& w, uint8_t* to, const Records& r) {
  const __m512i words = r.words;
  const __m512i flags = r.flags;
  const __mmask16 ahead = r.ahead;
  const __mmask16 lanes = r.lanes;
  const __m512i topBits = _mm512_set1_epi8(static_cast<char>(0x80));
  const __m512i wordsWritten = _mm512_maskz_mov_epi32(ahead, topBits);
  const __m512i flagsWritten = _mm512_maskz_mov_epi32(lanes, _mm512_set1_epi32(0x80));
  const __m512i step = _mm512_set1_epi8(12);
  __m512i table = w.records;
#pragma GCC unroll 6
  for (int j = 0; j < 6; ++j) {
    // The last window's second and third entries lie past the step.
    const __mmask64 written =
        _mm512_movepi8_mask(_mm512_permutex2var_epi8(wordsWritten, table, flagsWritten)) &
        (j < 5 ? ~uint64_t{0} : FirstBytes(5));
    _mm512_mask_storeu_epi8(At(to, 3 * j * w.stride), written,
                            _mm512_permutex2var_epi8(words, table, flags));
    table = _mm512_add_epi8(table, step);
  }
}

}  // namespace

// Sixteen vertices a step, loaded, projected in every lane (a depth below
// 1 divides by 1 instead, its lane then discarded) and written back: x and
// y only where the depth is 1 or more, as PointProjection does. A chunk's
// steps are all loaded before any is written back, so that no load waits
// for a masked store over the bytes next to it.
MG_AVX512 int16_t PointBatchProjection::ProjectWide(const WorldEntries& entries, int n,
                                                    int32_t* depths) const {
  const WideRow rowX = Broadcast(rows_[0], eyeTerms_[0]);
  const WideRow rowY = Broadcast(rows_[1], eyeTerms_[1]);
  const WideRow rowDepth = Broadcast(rows_[2], eyeTerms_[2]);
  const __m512i scaleX = _mm512_set1_epi32(scaleX_);
  const __m512i scaleY = _mm512_set1_epi32(scaleY_);
  const __m512i centreX = _mm512_set1_epi32(centreX_);
  const __m512i centreY = _mm512_set1_epi32(centreY_);
  const __m512i left = _mm512_set1_epi32(left_);
  const __m512i top = _mm512_set1_epi32(top_);
  const __m512i lowestX = _mm512_set1_epi32(lowestX_);
  const __m512i highestX = _mm512_set1_epi32(highestX_);
  const __m512i lowestY = _mm512_set1_epi32(lowestY_);
  const __m512i highestY = _mm512_set1_epi32(highestY_);
  const __m512i zero = _mm512_setzero_si512();
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i lowWord = _mm512_set1_epi32(0xFFFF);
  const Windows windows = MakeWindows(entries.stride);
  __mmask16 anyVisible = 0;
  for (int chunk = 0; chunk < n; chunk += kChunk) {
    const int end = std::min(n, chunk + kChunk);
    Records records[kChunk / kLanes];
    for (int at = chunk; at < end; at += kLanes) {
      const int remaining = n - at;
      const auto lanes =
          static_cast<__mmask16>(remaining >= kLanes ? 0xFFFF : (1u << remaining) - 1);
      const WidePoint p = Load(windows, entries.base + at * entries.stride, remaining);
      const __m512i depth = WideComponent(rowDepth, p);
      const __m512i divisor = _mm512_max_epi32(depth, one);
      const __m512i sx =
          Low16(_mm512_add_epi32(WideScaled(scaleX, WideComponent(rowX, p), divisor), centreX));
      const __m512i sy =
          Low16(_mm512_add_epi32(WideScaled(scaleY, WideComponent(rowY, p), divisor), centreY));
      const __mmask16 ahead = _mm512_mask_cmpgt_epi32_mask(lanes, depth, zero);
      const __mmask16 visible =
          Between(Between(ahead, Low16(_mm512_add_epi32(sx, left)), lowestX, highestX),
                  Low16(_mm512_add_epi32(sy, top)), lowestY, highestY);
      anyVisible |= visible;
      _mm512_mask_storeu_epi32(depths + at, lanes, depth);
      records[(at - chunk) / kLanes] = {
          _mm512_or_si512(_mm512_and_si512(sx, lowWord), _mm512_slli_epi32(sy, 16)),
          _mm512_maskz_mov_epi32(visible, one), ahead, lanes};
    }
    for (int at = chunk; at < end; at += kLanes) {
      Store(windows, entries.base + at * entries.stride + entries.recordAt,
            records[(at - chunk) / kLanes]);
    }
  }
  return anyVisible != 0 ? 1 : 0;
}

#else

int16_t PointBatchProjection::ProjectWide(const WorldEntries& entries, int n,
                                          int32_t* depths) const {
  return ProjectPlain(entries, n, depths);
}

#endif

bool PointBatchProjection::WideAvailable() {
  return WideLanesAvailable();
}

}  // namespace lib3d
