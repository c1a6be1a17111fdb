// Helpers the AVX-512 paths share: each such path is compiled for those
// extensions on its own and run only where WideLanesAvailable.
#pragma once

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>

#define MG_AVX512 [[gnu::target("avx512f,avx512bw,avx512vbmi")]]

namespace lib3d::wide {

// The lanes' low 16 bits, sign-extended.
MG_AVX512 inline __m512i Low16(__m512i v) {
  return _mm512_srai_epi32(_mm512_slli_epi32(v, 16), 16);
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
         __builtin_cpu_supports("avx512vbmi");
#else
  return false;
#endif
}

}  // namespace lib3d
