// The 256-bit form of tilt-shift's mix near the focus line: the bytes of MixNearBytes
// (tilt_shift.cpp), four at a time in double lanes, by the same operations in the same
// order as Mix at m = 255.
#include "filters/stylize/tilt_shift_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <cstring>

TL_LANES256 int64_t tiltshift::MixNearBytesWide(uint8_t* px, const uint8_t* q, const double* dist, int64_t n,
                                                double t) {
  const __m256d shift = _mm256_set1_pd(6755399441055744.0), tt = _mm256_set1_pd(t);
  const __m256i lows = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi32(255);
  int64_t k = 0;
  for (; k + 4 <= n; k += 4) {
    int32_t o4, q4;
    std::memcpy(&o4, px + k, 4);
    std::memcpy(&q4, q + k, 4);
    const __m128i o = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(o4)), b = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(q4));
    const __m256d d = _mm256_loadu_pd(dist + k);
    const __m256d move = _mm256_div_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(b, o)), d), tt);
    const __m256d v = _mm256_sub_pd(_mm256_add_pd(_mm256_add_pd(_mm256_cvtepi32_pd(o), move), shift), shift);
    const __m128i r = _mm_min_epi32(_mm_max_epi32(_mm256_cvttpd_epi32(v), zero), top);
    // Beyond the transition the blurred byte itself.
    const __m256i far = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(_mm256_cmp_pd(d, tt, _CMP_GE_OQ)), lows);
    const __m128i mixed = _mm_blendv_epi8(r, b, _mm256_castsi256_si128(far));
    const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(mixed, mixed), zero));
    std::memcpy(px + k, &bytes, 4);
  }
  return k;
}
#endif
