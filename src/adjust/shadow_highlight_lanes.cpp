// Shadows and highlights of colour pixels four at a time in double lanes, each as
// ColourPixel (the plain form, shadow_highlight.cpp) gives it: the same operations in
// the same order.
#include "adjust/shadow_highlight_lanes.h"

#include "base/simd.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace shadowhighlight {

#if defined(__x86_64__)
namespace {

TL_LANES256 void ColourLanes(const Params& p, const uint8_t* row, const uint8_t* mean, uint8_t* out, int32_t n,
                             int32_t bpp) {
  alignas(32) int32_t o[3][4], avg[4];
  alignas(32) double kS[4], w[4], m[4], hl[4], kHW[4];
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1), top = _mm256_set1_pd(256);
  const __m256d shadowShare = _mm256_set1_pd(p.ShadowSatShare), highShare = _mm256_set1_pd(p.HighLightSatShare);
  const __m256d kRound = _mm256_set1_pd(6755399441055744.0);
  const bool lift = p.ShadowAmount > 0;
  for (int32_t i = 0; i + 4 <= n; i += 4) {
    for (int32_t k = 0; k < 4; ++k) {
      const PixelFactors f = FactorsOf(p, row + size_t(i + k) * size_t(bpp), mean + size_t(i + k) * 3);
      o[0][k] = f.O[0], o[1][k] = f.O[1], o[2][k] = f.O[2], avg[k] = f.OAvg;
      kS[k] = f.KS, w[k] = f.W, m[k] = f.M, hl[k] = f.Hl, kHW[k] = f.KHW;
    }
    const __m128i avgI = _mm_load_si128(reinterpret_cast<const __m128i*>(avg));
    const __m256d a = _mm256_cvtepi32_pd(avgI);
    const __m256d vkS = _mm256_load_pd(kS), vw = _mm256_load_pd(w), vm = _mm256_load_pd(m);
    const __m256d vhl = _mm256_load_pd(hl), vkHW = _mm256_load_pd(kHW);
    // The highlight step changes nothing without a lift and a share.
    const __m256d keep = _mm256_and_pd(
        _mm256_cmp_pd(vhl, zero, _CMP_EQ_OQ),
        _mm256_or_pd(_mm256_cmp_pd(highShare, zero, _CMP_EQ_OQ), _mm256_cmp_pd(vkHW, zero, _CMP_EQ_OQ)));
    const __m256d shadowFactor = _mm256_mul_pd(_mm256_mul_pd(vkS, vw), shadowShare);
    const __m256d sum = _mm256_add_pd(a, vhl);
    alignas(32) int32_t result[3][4];
    for (int c = 0; c < 3; ++c) {
      const __m128i oI = _mm_load_si128(reinterpret_cast<const __m128i*>(o[c]));
      const __m256d oc = _mm256_cvtepi32_pd(oI);
      const __m256d diff = _mm256_cvtepi32_pd(_mm_sub_epi32(oI, avgI));
      const __m256d s = lift ? _mm256_add_pd(oc, _mm256_mul_pd(_mm256_sub_pd(vm, one),
                                                               _mm256_add_pd(a, _mm256_mul_pd(shadowShare, diff))))
                             : _mm256_add_pd(oc, _mm256_mul_pd(shadowFactor, diff));
      const __m256d q = _mm256_sub_pd(a, _mm256_mul_pd(_mm256_mul_pd(_mm256_sub_pd(a, s), highShare), vkHW));
      const __m256d g = _mm256_sub_pd(one, _mm256_div_pd(_mm256_sub_pd(sum, q), q));
      const __m256d v = _mm256_blendv_pd(_mm256_mul_pd(s, g), s, keep);
      // Rounded to even and taken back by one inside 0..256; 256 or more gives 255, and
      // below 0 (or not a number) 0.
      const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_GE_OQ), _mm256_cmp_pd(v, top, _CMP_LT_OQ));
      const __m256d rounded = _mm256_sub_pd(_mm256_add_pd(v, kRound), kRound);
      const __m128i t = _mm_sub_epi32(_mm256_cvttpd_epi32(_mm256_and_pd(inside, rounded)), _mm_set1_epi32(1));
      __m128i byte = _mm_min_epi32(_mm_max_epi32(t, _mm_setzero_si128()), _mm_set1_epi32(255));
      const __m128i above = _mm256_cvttpd_epi32(_mm256_and_pd(_mm256_cmp_pd(v, top, _CMP_GE_OQ), one));
      byte = _mm_or_si128(byte, _mm_and_si128(_mm_cmpeq_epi32(above, _mm_set1_epi32(1)), _mm_set1_epi32(255)));
      _mm_store_si128(reinterpret_cast<__m128i*>(result[c]), byte);
    }
    uint8_t* q = out + size_t(i) * size_t(bpp);
    for (int32_t k = 0; k < 4; ++k, q += bpp) q[0] = uint8_t(result[0][k]), q[1] = uint8_t(result[1][k]), q[2] = uint8_t(result[2][k]);
  }
}

}  // namespace
#endif

int32_t ColourRowInLanes(const Params& p, const uint8_t* row, const uint8_t* mean, uint8_t* out, int32_t n,
                         int32_t bpp) {
#if defined(__x86_64__)
  if (!Simd::At(Simd::kAvx2)) return 0;
  ColourLanes(p, row, mean, out, n, bpp);
  return n / 4 * 4;
#else
  (void)p, (void)row, (void)mean, (void)out, (void)n, (void)bpp;
  return 0;
#endif
}

}  // namespace shadowhighlight
