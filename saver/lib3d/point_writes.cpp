#include "saver/lib3d/point_writes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "saver/lib3d/wide_lanes.h"

namespace lib3d {
namespace {

// The range from the lowest offset to the highest, none when there are none.
MaskedWriter::Span SpanBetween(int count, uint32_t lowest, uint32_t highest) {
  return count == 0 ? MaskedWriter::Span{} : MaskedWriter::Span{lowest, highest - lowest + 1};
}

}  // namespace

PointWrites::PointWrites() : wide_(WideAvailable()) {}

// The write goes into the list whether or not the entry is inside; only the
// count and the offsets' range move on, so the loop has no branch on the
// outcome.
int PointWrites::CollectPlain(const PointList& list, int first, int n, WriteList& writes,
                              MaskedWriter::Span& span) const {
  const auto* const base = static_cast<const uint8_t*>(list.base);
  int count = 0;
  uint32_t lowest = UINT16_MAX;
  uint32_t highest = 0;
  for (int i = first; i < first + n; ++i) {
    ScreenPoint point;
    std::memcpy(&point, base + i * list.stride, sizeof point);
    const uint16_t offset = PixelOffset(point.x, point.y);
    writes[count] = MaskedWriter::Pack(offset, PixelBit(point.x));
    const bool inside = clip_.Inside(point.x, point.y);
    lowest = inside ? std::min<uint32_t>(lowest, offset) : lowest;
    highest = inside ? std::max<uint32_t>(highest, offset) : highest;
    count += inside ? 1 : 0;
  }
  span = SpanBetween(count, lowest, highest);
  return count;
}

#if defined(__x86_64__)

namespace {

using wide::At;
using wide::FirstBytes;
using wide::Low16;
using wide::Within;

// A step's sixteen entries are read through four 64-byte windows of four
// entries each, masked to the bytes up to the fourth entry's y (or the last
// entry's, at the list's end); two byte permutes move each pair of
// windows' x and y words into eight lanes. Byte t of a pair's lanes is
// byte j of its first window, or 64 + j of its second.
MG_AVX512 inline __m512i PairTable(int stride) {
  alignas(64) uint8_t table[64] = {};
  for (int t = 0; t < 32; ++t) {
    const int lane = t / 4;
    table[t] = static_cast<uint8_t>((lane < 4 ? 0 : 64) + stride * (lane % 4) + t % 4);
  }
  return _mm512_load_si512(table);
}

// Bytes of a window holding `entries` of them (none for 0 or fewer), from
// the first entry's x to the last one's y.
inline uint64_t WindowBytes(int entries, int stride) {
  return entries <= 0 ? 0 : FirstBytes(stride * (std::min(entries, 4) - 1) + 4);
}

}  // namespace

// Sixteen entries a step: their x and y loaded, tested against ClipRect and
// made into writes in every lane, the writes of those inside compressed
// onto the list and their offsets kept in the lanes' lowest and highest.
// The last step's missing entries are masked off, read nowhere.
MG_AVX512 int PointWrites::CollectWide(const PointList& list, int first, int n, WriteList& writes,
                                       MaskedWriter::Span& span) const {
  const __m512i clipLeft = _mm512_set1_epi32(clip_.Left());
  const __m512i clipTop = _mm512_set1_epi32(clip_.Top());
  const __m512i clipWidth = _mm512_set1_epi32(static_cast<int32_t>(clip_.Width()));
  const __m512i clipHeight = _mm512_set1_epi32(static_cast<int32_t>(clip_.Height()));
  const __m512i bytesPerRow = _mm512_set1_epi32(kBytesPerRow);
  const __m512i seven = _mm512_set1_epi32(7);
  const __m512i leftmostBit = _mm512_set1_epi32(0x80);
  const __m512i lowWord = _mm512_set1_epi32(0xFFFF);
  const __m512i table = PairTable(list.stride);
  const int32_t window = 4 * list.stride;
  const uint8_t* const base = static_cast<const uint8_t*>(list.base) + first * list.stride;
  __m512i lowest = lowWord;
  __m512i highest = _mm512_setzero_si512();
  int count = 0;
  for (int at = 0; at < n; at += kLanes) {
    const int remaining = n - at;
    const auto lanes = static_cast<__mmask16>(remaining >= kLanes ? 0xFFFF : (1u << remaining) - 1);
    const uint8_t* const step = base + at * list.stride;
    __m512i pairs[2];
#pragma GCC unroll 2
    for (int p = 0; p < 2; ++p) {
      const int32_t start = 2 * p * window;
      pairs[p] = _mm512_permutex2var_epi8(
          _mm512_maskz_loadu_epi8(WindowBytes(remaining - 8 * p, list.stride), At(step, start)),
          table,
          _mm512_maskz_loadu_epi8(WindowBytes(remaining - 8 * p - 4, list.stride),
                                  At(step, start + window)));
    }
    const __m512i point = _mm512_shuffle_i64x2(pairs[0], pairs[1], 0x44);
    const __m512i x = Low16(point);
    const __m512i y = _mm512_srai_epi32(point, 16);
    const __mmask16 in = Within(Within(lanes, x, clipLeft, clipWidth), y, clipTop, clipHeight);
    // x / 8 truncated toward zero: x + 7 for a negative x, then shifted.
    const __m512i column = _mm512_srai_epi32(
        _mm512_add_epi32(x, _mm512_and_si512(_mm512_srai_epi32(x, 31), seven)), 3);
    const __m512i offset =
        _mm512_and_si512(_mm512_add_epi32(_mm512_mullo_epi32(y, bytesPerRow), column), lowWord);
    const __m512i bit = _mm512_srlv_epi32(leftmostBit, _mm512_and_si512(x, seven));
    const __m512i write = _mm512_or_si512(offset, _mm512_slli_epi32(bit, 16));
    _mm512_storeu_si512(&writes[count], _mm512_maskz_compress_epi32(in, write));
    lowest = _mm512_mask_min_epu32(lowest, in, lowest, offset);
    highest = _mm512_mask_max_epu32(highest, in, highest, offset);
    count += __builtin_popcount(in);
  }
  span = SpanBetween(count, _mm512_reduce_min_epu32(lowest), _mm512_reduce_max_epu32(highest));
  return count;
}

#else

int PointWrites::CollectWide(const PointList& list, int first, int n, WriteList& writes,
                             MaskedWriter::Span& span) const {
  return CollectPlain(list, first, n, writes, span);
}

#endif

bool PointWrites::WideAvailable() {
  return WideLanesAvailable();
}

}  // namespace lib3d
