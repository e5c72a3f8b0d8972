#pragma once
// Row kernels that run 32 bytes at a time where the processor has the wide integer
// lanes, and byte by byte elsewhere. The lanes give the same bytes as the plain loops:
// they only do the same integer (and correctly rounded single-precision) steps side by
// side.
#include <cstdint>
#include <cstring>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

// Sixteen bytes from p widened to 16-bit lanes.
TL_LANES256 inline __m256i WidenSixteen(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Two sets of sixteen 16-bit lanes narrowed, with saturation to 0..255, into the 32
// bytes at q in their order.
TL_LANES256 inline void StoreThirtyTwo(uint8_t* q, __m256i low, __m256i high) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), packed);
}
// A pixel's colour bytes as the low three bytes of a word, the fourth byte being the one
// after them (alpha, or the next pixel's first byte), which a caller writes back as it
// was. Without `four` only the three bytes are read and written: for the last pixel of
// a memory block, or of a row whose next byte another thread may be writing.
TL_LANES256 inline uint32_t LoadColourWord(const uint8_t* p, bool four) {
  uint32_t v = 0;
  if (four) std::memcpy(&v, p, 4);
  else v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  return v;
}
TL_LANES256 inline void StoreColourWord(uint8_t* p, uint32_t v, bool four) {
  if (four) std::memcpy(p, &v, 4);
  else p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16);
}

// The four bytes of a word in 32-bit lanes, and the lanes (0 .. 255) as the colour bytes
// of `old`, whose fourth byte stays.
TL_LANES256 inline __m128i WordLanes(uint32_t v) { return _mm_cvtepu8_epi32(_mm_cvtsi32_si128(int32_t(v))); }
TL_LANES256 inline uint32_t ColourWordOf(__m128i v, uint32_t old) {
  const __m128i packed = _mm_packus_epi16(_mm_packus_epi32(v, v), _mm_setzero_si128());
  return (uint32_t(_mm_cvtsi128_si32(packed)) & 0x00FFFFFFu) | (old & 0xFF000000u);
}

// BlendByMask of four lanes: c + (v - c) m / 255, the quotient truncated toward zero,
// by BlendByMaskFast's exact division of |v - c| m.
TL_LANES256 inline __m128i BlendLanesByMask(__m128i c, __m128i v, int32_t m) {
  const __m128i d = _mm_sub_epi32(v, c);
  const __m128i p = _mm_mullo_epi32(_mm_abs_epi32(d), _mm_set1_epi32(m));
  const __m128i q = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(p, _mm_set1_epi32(1)), _mm_srli_epi32(p, 8)), 8);
  return _mm_add_epi32(c, _mm_sign_epi32(q, d));
}
#endif
