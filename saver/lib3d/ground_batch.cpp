#include "saver/lib3d/ground_batch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "saver/lib3d/wide_lanes.h"

namespace lib3d {

GroundBatchProjection::GroundBatchProjection(const Viewer& viewer)
    : GroundProjection(viewer), left_(ClipRect.left), top_(ClipRect.top), wide_(WideAvailable()) {}

// The plain path's entries, a block at a time, in lanes of their own, so
// that the compiler can project them in vector registers: it has no
// vector of integer divisions, but one of divisions of doubles, and no
// branch can mispredict there.
struct GroundLanes {
  static constexpr int kBlock = 64;
  int16_t x[kBlock], z[kBlock];              // the points
  int16_t recordX[kBlock], recordY[kBlock];  // the old records, then the new ones
  int16_t inside[kBlock];                    // 1 where the new record lies inside ClipRect
};

namespace {

void Gather(const GroundEntries& entries, int first, int n, GroundLanes& lanes) {
  const uint8_t* entry = entries.base + first * entries.stride;
  for (int k = 0; k < n; ++k, entry += entries.stride) {
    GroundPoint point;
    std::memcpy(&point, entry, sizeof point);
    ScreenPoint record;
    std::memcpy(&record, entry + entries.recordAt, sizeof record);
    lanes.x[k] = point.x;
    lanes.z[k] = point.z;
    lanes.recordX[k] = record.x;
    lanes.recordY[k] = record.y;
  }
}

// The new records back into the entries. Every index goes into the list;
// only the count moves on for those inside, so the loop has no branch on
// the outcome.
int Scatter(const GroundEntries& entries, int first, int n, const GroundLanes& lanes,
            GroundBatchProjection::IndexList& inside, int count) {
  uint8_t* entry = entries.base + first * entries.stride + entries.recordAt;
  for (int k = 0; k < n; ++k, entry += entries.stride) {
    const ScreenPoint record{lanes.recordX[k], lanes.recordY[k]};
    std::memcpy(entry, &record, sizeof record);
    inside[count] = static_cast<uint16_t>(first + k);
    count += lanes.inside[k];
  }
  return count;
}

}  // namespace

// The projection's terms for the lanes, read once, in locals that the
// stores to the lanes cannot reach. A row's x and z terms are rotation
// terms in units of 1/1024, each at most 2048 in size (a product of
// cosines and sines, or a sum of two), so they fit 16 bits and a point's
// x and z times them add up within 32 bits without wrapping: the compiler
// multiplies 16-bit lanes for them, far cheaper than 32-bit ones.
struct GroundBatchProjection::LaneTerms {
  int16_t x[3], z[3];
  uint32_t eye[3];
  int32_t scaleX, scaleY, centreX, centreY;
  int16_t left, top;
  PointClip clip;

  // Component (k, x, 0, z).
  int32_t Component(int k, int16_t px, int16_t pz) const {
    const auto terms = static_cast<uint32_t>(int32_t{px} * x[k] + int32_t{pz} * z[k]);
    return static_cast<int32_t>(terms + eye[k]) >> 3;
  }
};

GroundBatchProjection::LaneTerms GroundBatchProjection::TermsForLanes() const {
  LaneTerms t{};
  for (int k = 0; k < 3; ++k) {
    t.x[k] = static_cast<int16_t>(rows_[k][0]);
    t.z[k] = static_cast<int16_t>(rows_[k][2]);
    t.eye[k] = eyeTerms_[k];
  }
  t.scaleX = scaleX_;
  t.scaleY = scaleY_;
  t.centreX = centreX_;
  t.centreY = centreY_;
  t.left = left_;
  t.top = top_;
  t.clip = clip_;
  return t;
}

// GroundProjection::Project and the move by left and top for lanes 0 to
// n - 1, with selects instead of branches and ScaledAsDouble's division, so
// that the compiler does the loop in vector registers. A depth below 1
// divides by 1 instead, its quotients then discarded.
void GroundBatchProjection::ProjectLanes(const LaneTerms& t, GroundLanes& lanes, int n) {
  for (int k = 0; k < n; ++k) {
    const int16_t x = lanes.x[k];
    const int16_t z = lanes.z[k];
    const int32_t depth = t.Component(2, x, z);
    const int32_t divisor = std::max(depth, 1);
    const int32_t sx = Add(ScaledAsDouble(t.scaleX, t.Component(0, x, z), divisor), t.centreX);
    const int32_t sy = Add(ScaledAsDouble(t.scaleY, t.Component(1, x, z), divisor), t.centreY);
    // Bitwise on purpose: no branch, so the loop stays in vector registers.
    const bool shown = (static_cast<int>(depth > 0) & static_cast<int>(WithinLimit(sx)) &
                        static_cast<int>(WithinLimit(sy))) != 0;
    const auto newX = static_cast<int16_t>(
        (shown ? sx : lanes.recordX[k] | static_cast<int32_t>(NOT_VISIBLE)) + t.left);
    const auto newY = static_cast<int16_t>((shown ? sy : lanes.recordY[k]) + t.top);
    lanes.recordX[k] = newX;
    lanes.recordY[k] = newY;
    lanes.inside[k] = t.clip.Inside(newX, newY) ? 1 : 0;
  }
}

int GroundBatchProjection::ProjectPlain(const GroundEntries& entries, int first, int n,
                                        IndexList& inside) const {
  const LaneTerms terms = TermsForLanes();
  GroundLanes lanes;
  int count = 0;
  for (int at = first; at < first + n; at += GroundLanes::kBlock) {
    const int block = std::min(GroundLanes::kBlock, first + n - at);
    Gather(entries, at, block, lanes);
    ProjectLanes(terms, lanes, block);
    count = Scatter(entries, at, block, lanes, inside, count);
  }
  return count;
}

#if defined(__x86_64__)

namespace {

using wide::At;
using wide::FirstBytes;
using wide::Low16;
using wide::WideScaled;
using wide::Within;

// A projection row for points (x, 0, z), broadcast.
struct WideRow {
  __m512i x, z, eye;
};

MG_AVX512 inline WideRow Broadcast(const std::array<uint32_t, 3>& row, uint32_t eyeTerm) {
  return {_mm512_set1_epi32(static_cast<int32_t>(row[0])),
          _mm512_set1_epi32(static_cast<int32_t>(row[2])),
          _mm512_set1_epi32(static_cast<int32_t>(eyeTerm))};
}

// (d . row) >> 3 in each lane: wrapping 32-bit products and sums, the shift
// arithmetic.
MG_AVX512 inline __m512i WideComponent(const WideRow& row, __m512i x, __m512i z) {
  const __m512i sum = _mm512_add_epi32(
      _mm512_add_epi32(_mm512_mullo_epi32(x, row.x), _mm512_mullo_epi32(z, row.z)), row.eye);
  return _mm512_srai_epi32(sum, 3);
}

// Lanes where lowest < v < highest, of those in `lanes`.
MG_AVX512 inline __mmask16 Between(__mmask16 lanes, __m512i v, __m512i lowest, __m512i highest) {
  return _mm512_mask_cmplt_epi32_mask(_mm512_mask_cmpgt_epi32_mask(lanes, v, lowest), v, highest);
}

// A step's sixteen entries are read and written as two halves of eight,
// each through two 64-byte windows, one at the half's start and one ending
// at its end (eight entries fill 72 to 128 bytes), so that nothing outside
// the half is touched; byte permutes move the points and records between the
// windows and the lanes, which gathers and scatters do several times slower.
struct Windows {
  int32_t half = 0;                     // bytes in a half
  int32_t hiAt = 0;                     // where the second window starts
  __m512i load;                         // (points, old records) from the two windows
  __m512i storeLo[2], storeHi[2];       // window bytes from the records, per half
  uint64_t recordLo = 0, recordHi = 0;  // the windows' record bytes
};

// Byte t of the loaded lanes is byte j of the half: at j in the first
// window, 64 + j - hiAt (bit 6 set) in the second.
MG_AVX512 inline Windows MakeWindows(const GroundEntries& entries) {
  Windows w;
  w.half = 8 * entries.stride;
  w.hiAt = w.half - 64;
  alignas(64) uint8_t load[64];
  for (int t = 0; t < 64; ++t) {
    const int lane = t / 4;
    const int j = entries.stride * (lane % 8) + (lane < 8 ? 0 : entries.recordAt) + t % 4;
    load[t] = static_cast<uint8_t>(j < 64 ? j : 64 + j - w.hiAt);
  }
  alignas(64) uint8_t lo[64] = {}, hi[64] = {};
  for (int k = 0; k < 8; ++k) {
    for (int b = 0; b < 4; ++b) {
      const int j = entries.stride * k + entries.recordAt + b;
      const auto from = static_cast<uint8_t>(4 * k + b);
      if (j < 64) {
        lo[j] = from;
        w.recordLo |= uint64_t{1} << j;
      } else {
        hi[j - w.hiAt] = from;
        w.recordHi |= uint64_t{1} << (j - w.hiAt);
      }
    }
  }
  w.load = _mm512_load_si512(load);
  const __m512i secondHalf = _mm512_set1_epi8(32);  // its records are lanes 8 to 15
  w.storeLo[0] = _mm512_load_si512(lo);
  w.storeLo[1] = _mm512_or_si512(w.storeLo[0], secondHalf);
  w.storeHi[0] = _mm512_load_si512(hi);
  w.storeHi[1] = _mm512_or_si512(w.storeHi[0], secondHalf);
  return w;
}

}  // namespace

// Sixteen entries a step: their points and old records loaded, projected
// in every lane (a depth below 1 divides by 1 instead, its lane then
// discarded), the records blended and stored back, and the indexes of
// those inside ClipRect compressed onto the list. The last step's missing
// entries are masked off, read and written nowhere.
MG_AVX512 int GroundBatchProjection::ProjectWide(const GroundEntries& entries, int first, int n,
                                                 IndexList& inside) const {
  const WideRow rowX = Broadcast(rows_[0], eyeTerms_[0]);
  const WideRow rowY = Broadcast(rows_[1], eyeTerms_[1]);
  const WideRow rowDepth = Broadcast(rows_[2], eyeTerms_[2]);
  const __m512i scaleX = _mm512_set1_epi32(scaleX_);
  const __m512i scaleY = _mm512_set1_epi32(scaleY_);
  const __m512i centreX = _mm512_set1_epi32(centreX_);
  const __m512i centreY = _mm512_set1_epi32(centreY_);
  const __m512i lowest = _mm512_set1_epi32(-kLimit);
  const __m512i highest = _mm512_set1_epi32(kLimit);
  const __m512i left = _mm512_set1_epi32(left_);
  const __m512i top = _mm512_set1_epi32(top_);
  const __m512i clipLeft = _mm512_set1_epi32(clip_.Left());
  const __m512i clipTop = _mm512_set1_epi32(clip_.Top());
  const __m512i clipWidth = _mm512_set1_epi32(static_cast<int32_t>(clip_.Width()));
  const __m512i clipHeight = _mm512_set1_epi32(static_cast<int32_t>(clip_.Height()));
  const __m512i notVisible = _mm512_set1_epi32(NOT_VISIBLE);
  const __m512i lowWord = _mm512_set1_epi32(0xFFFF);
  const __m512i zero = _mm512_setzero_si512();
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i laneIndex = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const Windows w = MakeWindows(entries);
  int count = 0;
  for (int at = 0; at < n; at += kLanes) {
    const int remaining = n - at;
    const auto lanes = static_cast<__mmask16>(remaining >= kLanes ? 0xFFFF : (1u << remaining) - 1);
    uint8_t* const step = entries.base + (first + at) * entries.stride;
    std::array<uint64_t, 2> lo{}, hi{};  // each half's bytes of its entries in each window
    __m512i loaded[2];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      const int bytes = (remaining - 8 * h) * entries.stride;
      lo[h] = FirstBytes(bytes);
      hi[h] = FirstBytes(bytes - w.hiAt);
      const int32_t start = h * w.half;
      loaded[h] =
          _mm512_permutex2var_epi8(_mm512_maskz_loadu_epi8(lo[h], At(step, start)), w.load,
                                   _mm512_maskz_loadu_epi8(hi[h], At(step, start + w.hiAt)));
    }
    const __m512i point = _mm512_shuffle_i64x2(loaded[0], loaded[1], 0x44);
    const __m512i old = _mm512_shuffle_i64x2(loaded[0], loaded[1], 0xEE);
    const __m512i x = Low16(point);
    const __m512i z = _mm512_srai_epi32(point, 16);

    const __m512i depth = WideComponent(rowDepth, x, z);
    const __m512i divisor = _mm512_max_epi32(depth, one);
    const __m512i sx =
        _mm512_add_epi32(WideScaled(scaleX, WideComponent(rowX, x, z), divisor), centreX);
    const __m512i sy =
        _mm512_add_epi32(WideScaled(scaleY, WideComponent(rowY, x, z), divisor), centreY);
    __mmask16 shown = _mm512_cmpgt_epi32_mask(depth, zero);
    shown = Between(shown, sx, lowest, highest);
    shown = Between(shown, sy, lowest, highest);

    const __m512i hiddenX = _mm512_or_si512(old, notVisible);
    const __m512i hiddenY = _mm512_srai_epi32(old, 16);
    const __m512i newX = Low16(_mm512_add_epi32(_mm512_mask_blend_epi32(shown, hiddenX, sx), left));
    const __m512i newY = Low16(_mm512_add_epi32(_mm512_mask_blend_epi32(shown, hiddenY, sy), top));
    const __m512i record =
        _mm512_or_si512(_mm512_and_si512(newX, lowWord), _mm512_slli_epi32(newY, 16));
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      const int32_t start = h * w.half;
      _mm512_mask_storeu_epi8(At(step, start), lo[h] & w.recordLo,
                              _mm512_permutexvar_epi8(w.storeLo[h], record));
      _mm512_mask_storeu_epi8(At(step, start + w.hiAt), hi[h] & w.recordHi,
                              _mm512_permutexvar_epi8(w.storeHi[h], record));
    }

    const __m512i index = _mm512_add_epi32(_mm512_set1_epi32(first + at), laneIndex);
    const __mmask16 in =
        Within(Within(lanes, newX, clipLeft, clipWidth), newY, clipTop, clipHeight);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&inside[count]),
                        _mm512_cvtepi32_epi16(_mm512_maskz_compress_epi32(in, index)));
    count += __builtin_popcount(in);
  }
  return count;
}

#else

int GroundBatchProjection::ProjectWide(const GroundEntries& entries, int first, int n,
                                       IndexList& inside) const {
  return ProjectPlain(entries, first, n, inside);
}

#endif

bool GroundBatchProjection::WideAvailable() {
  return WideLanesAvailable();
}

}  // namespace lib3d
