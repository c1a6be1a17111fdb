// Helpers the AVX-512 paths share: each such path is compiled for those
// extensions on its own and run only where WideLanesAvailable.
#pragma once

#include <cstdint>

#include "platform/pc/wide_paths.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define MG_AVX512 [[gnu::target("avx512f,avx512bw,avx512vbmi")]]

namespace lib3d::wide {

// The lanes' low 16 bits, sign-extended.
MG_AVX512 inline __m512i Low16(__m512i v) {
  return _mm512_srai_epi32(_mm512_slli_epi32(v, 16), 16);
}

// Eight lanes of n / d, truncated toward zero.
MG_AVX512 inline __m256i Quotient(__m256i n, __m256i d) {
  return _mm512_cvttpd_epi32(_mm512_div_pd(_mm512_cvtepi32_pd(n), _mm512_cvtepi32_pd(d)));
}

// (scale x component) / depth in each lane, the product wrapping to 32 bits,
// for depths of 1 or more: exactly the int32_t division's quotient, as
// ProjectionRows::ScaledAsDouble shows.
MG_AVX512 inline __m512i WideScaled(__m512i scale, __m512i component, __m512i depth) {
  const __m512i n = _mm512_mullo_epi32(scale, component);
  const __m256i low = Quotient(_mm512_castsi512_si256(n), _mm512_castsi512_si256(depth));
  const __m256i high =
      Quotient(_mm512_extracti64x4_epi64(n, 1), _mm512_extracti64x4_epi64(depth, 1));
  return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// Lanes where origin <= v <= origin + extent, of those in `lanes`, as
// unsigned v - origin <= extent.
MG_AVX512 inline __mmask16 Within(__mmask16 lanes, __m512i v, __m512i origin, __m512i extent) {
  return _mm512_mask_cmple_epu32_mask(lanes, _mm512_sub_epi32(v, origin), extent);
}

// The first `count` bytes of a 64-byte window, none for a count of 0 or less.
inline uint64_t FirstBytes(int count) {
  return count >= 64 ? ~uint64_t{0} : count <= 0 ? 0 : (uint64_t{1} << count) - 1;
}

// An address a window may start at though it reaches past the entries: the
// masked accesses then touch none of its bytes there.
template <typename Byte>
Byte* At(Byte* base, int32_t offset) {
  return reinterpret_cast<Byte*>(reinterpret_cast<uintptr_t>(base) + static_cast<uint32_t>(offset));
}

}  // namespace lib3d::wide

#endif

namespace lib3d {

inline bool WideLanesAvailable() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi") && pc::Avx512Allowed();
#else
  return false;
#endif
}

}  // namespace lib3d
