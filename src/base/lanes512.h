#pragma once
// The 512-bit forms the wide paths use, without the undefined inputs the compiler's
// plain forms pass (which -Wall reports as uninitialised): each is the zero-masked form
// with every lane kept, the same instruction.
#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

namespace Lanes512 {

TL_LANES512 inline __m512d Floor(__m512d v) {
  return _mm512_maskz_roundscale_pd(__mmask8(0xFF), v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}
// The mantissa of v in [1, 2).
TL_LANES512 inline __m512 Mantissa(__m512 v) {
  return _mm512_maskz_getmant_ps(__mmask16(0xFFFF), v, _MM_MANT_NORM_1_2, _MM_MANT_SIGN_zero);
}
TL_LANES512 inline __m512i FloorToInt(__m512 v) {
  return _mm512_maskz_cvt_roundps_epi32(__mmask16(0xFFFF), v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}
// To 32-bit integers in the current rounding, and truncated.
TL_LANES512 inline __m256i Round(__m512d v) { return _mm512_maskz_cvtpd_epi32(__mmask8(0xFF), v); }
TL_LANES512 inline __m256i Truncate(__m512d v) { return _mm512_maskz_cvttpd_epi32(__mmask8(0xFF), v); }
TL_LANES512 inline __m512i Permute32(__m512i index, __m512i v) {
  return _mm512_maskz_permutexvar_epi32(__mmask16(0xFFFF), index, v);
}
TL_LANES512 inline __m512i Permute64(__m512i index, __m512i v) {
  return _mm512_maskz_permutexvar_epi64(__mmask8(0xFF), index, v);
}
TL_LANES512 inline __m512i ShiftRight32(__m512i v, unsigned n) { return _mm512_maskz_srli_epi32(__mmask16(0xFFFF), v, n); }
TL_LANES512 inline __m512i ShiftLeft32(__m512i v, unsigned n) { return _mm512_maskz_slli_epi32(__mmask16(0xFFFF), v, n); }
TL_LANES512 inline __m512i Max32(__m512i a, __m512i b) { return _mm512_maskz_max_epi32(__mmask16(0xFFFF), a, b); }
TL_LANES512 inline __m512i Min32(__m512i a, __m512i b) { return _mm512_maskz_min_epi32(__mmask16(0xFFFF), a, b); }
// The same with the sign bit shifted in: a floor division by 2^n.
TL_LANES512 inline __m512i ShiftRightSigned32(__m512i v, unsigned n) {
  return _mm512_maskz_srai_epi32(__mmask16(0xFFFF), v, n);
}
// The low bytes of the 32-bit lanes.
TL_LANES512 inline __m128i LowBytes(__m512i v) { return _mm512_maskz_cvtepi32_epi8(__mmask16(0xFFFF), v); }
TL_LANES512 inline __m128i LowBytes(__m256i v) { return _mm256_maskz_cvtepi32_epi8(__mmask8(0xFF), v); }
// low in the lower half, high in the upper one.
TL_LANES512 inline __m512i Join(__m256i low, __m256i high) {
  return _mm512_maskz_inserti64x4(__mmask8(0xFF), _mm512_castsi256_si512(low), high, 1);
}
// Element i of v[j] to element j of v[i], for eight vectors of eight.
TL_LANES512 inline void Transpose8(__m512d* v) {
  const __mmask8 all = 0xFF;
  __m512d t[8], u[8];
  for (int i = 0; i < 4; ++i) {
    t[2 * i] = _mm512_maskz_unpacklo_pd(all, v[2 * i], v[2 * i + 1]);
    t[2 * i + 1] = _mm512_maskz_unpackhi_pd(all, v[2 * i], v[2 * i + 1]);
  }
  for (int h = 0; h < 2; ++h)
    for (int i = 0; i < 2; ++i) {
      u[4 * h + 2 * i] = _mm512_maskz_shuffle_f64x2(all, t[4 * h + i], t[4 * h + i + 2], 0x88);
      u[4 * h + 2 * i + 1] = _mm512_maskz_shuffle_f64x2(all, t[4 * h + i], t[4 * h + i + 2], 0xDD);
    }
  // u[0]: elements 0 and 4 of v[0..3], u[1]: 2 and 6, u[2]: 1 and 5, u[3]: 3 and 7; u[4..7] the same of v[4..7].
  const int order[4] = {0, 2, 1, 3};
  for (int i = 0; i < 4; ++i) {
    v[order[i]] = _mm512_maskz_shuffle_f64x2(all, u[i], u[i + 4], 0x88);
    v[order[i] + 4] = _mm512_maskz_shuffle_f64x2(all, u[i], u[i + 4], 0xDD);
  }
}
// Element i of v[j] to element j of v[i], for sixteen vectors of sixteen floats.
TL_LANES512 inline void Transpose16(__m512* v) {
  const __mmask16 all = 0xFFFF;
  __m512 t[16], u[16];
  for (int i = 0; i < 8; ++i) {
    t[2 * i] = _mm512_maskz_unpacklo_ps(all, v[2 * i], v[2 * i + 1]);
    t[2 * i + 1] = _mm512_maskz_unpackhi_ps(all, v[2 * i], v[2 * i + 1]);
  }
  // u[4 i + j]: in each 128-bit quarter k, element 4 k + j of v[4 i .. 4 i + 3].
  for (int i = 0; i < 4; ++i) {
    const __m512d a = _mm512_castps_pd(t[4 * i]), b = _mm512_castps_pd(t[4 * i + 1]);
    const __m512d c = _mm512_castps_pd(t[4 * i + 2]), d = _mm512_castps_pd(t[4 * i + 3]);
    u[4 * i] = _mm512_castpd_ps(_mm512_maskz_unpacklo_pd(__mmask8(0xFF), a, c));
    u[4 * i + 1] = _mm512_castpd_ps(_mm512_maskz_unpackhi_pd(__mmask8(0xFF), a, c));
    u[4 * i + 2] = _mm512_castpd_ps(_mm512_maskz_unpacklo_pd(__mmask8(0xFF), b, d));
    u[4 * i + 3] = _mm512_castpd_ps(_mm512_maskz_unpackhi_pd(__mmask8(0xFF), b, d));
  }
  // The quarters gathered across the four groups of vectors.
  for (int j = 0; j < 4; ++j) {
    const __m512 p = _mm512_maskz_shuffle_f32x4(all, u[j], u[4 + j], 0x88);
    const __m512 q = _mm512_maskz_shuffle_f32x4(all, u[j], u[4 + j], 0xDD);
    const __m512 r = _mm512_maskz_shuffle_f32x4(all, u[8 + j], u[12 + j], 0x88);
    const __m512 s = _mm512_maskz_shuffle_f32x4(all, u[8 + j], u[12 + j], 0xDD);
    v[j] = _mm512_maskz_shuffle_f32x4(all, p, r, 0x88);
    v[4 + j] = _mm512_maskz_shuffle_f32x4(all, q, s, 0x88);
    v[8 + j] = _mm512_maskz_shuffle_f32x4(all, p, r, 0xDD);
    v[12 + j] = _mm512_maskz_shuffle_f32x4(all, q, s, 0xDD);
  }
}
// Eight floats to doubles, and eight doubles to floats in the current rounding.
TL_LANES512 inline __m512d Widen(__m256 v) { return _mm512_maskz_cvtps_pd(__mmask8(0xFF), v); }
TL_LANES512 inline __m256 Narrow(__m512d v) { return _mm512_maskz_cvtpd_ps(__mmask8(0xFF), v); }
TL_LANES512 inline __m512i Broadcast128(__m128i v) { return _mm512_maskz_broadcast_i32x4(__mmask16(0xFFFF), v); }
// The low bytes of the 16-bit lanes.
TL_LANES512 inline __m256i LowBytes16(__m512i v) { return _mm512_maskz_cvtepi16_epi8(~__mmask32(0), v); }
// Byte i of the result is byte index[i] of v.
TL_LANES512_VBMI inline __m512i PermuteBytes(__m512i index, __m512i v) {
  return _mm512_maskz_permutexvar_epi8(~__mmask64(0), index, v);
}

}  // namespace Lanes512
#endif
