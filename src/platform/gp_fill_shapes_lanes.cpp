// The rows of a split ellipse eight at a time in the 512-bit lanes: each the SplitRow of
// SplitRowOf (the plain form, gp_fill_shapes.cpp).
#include "platform/gp_fill_shapes_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include "base/lanes512.h"

namespace platform::splitellipse {

namespace {

constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
// Every lane kept: the zero-masked forms, without the undefined inputs of the plain ones.
constexpr __mmask8 kAll = 0xFF;

// a sqrt(1 - (d / b)^2), each step rounded apart.
TL_LANES512 inline __m512d SplitHalfWidest(__m512d a, __m512d b, __m512d d) {
  const __m512d q = _mm512_maskz_div_round_pd(kAll, d, b, kNearest);
  const __m512d rest = _mm512_maskz_sub_round_pd(kAll, _mm512_set1_pd(1.0), _mm512_maskz_mul_round_pd(kAll, q, q, kNearest), kNearest);
  return _mm512_maskz_mul_round_pd(kAll, a, _mm512_maskz_sqrt_round_pd(kAll, rest, kNearest), kNearest);
}

// std::clamp(v, 0, bw) of whole numbers, then to integers.
TL_LANES512 inline __m256i SplitClampWidest(__m512d bw, __m512d v) {
  const __m512d zero = _mm512_setzero_pd();
  v = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(v, zero, _CMP_LT_OQ), v, zero);
  v = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(bw, v, _CMP_LT_OQ), v, bw);
  return Lanes512::Truncate(v);
}

}  // namespace

// Eight rows from j at a time, each lane the sums of SplitRowOf in the same order: every
// step rounds as the plain one does (the forms with a rounding mode are never fused into
// multiply-adds), and the roundings to whole pixels and the clamps are exact.
TL_LANES512 void SplitRowsWidest(const SplitGeometry& s, int32_t j, SplitRow* out) {
  const __m512d cx = _mm512_set1_pd(s.cx), cy = _mm512_set1_pd(s.cy);
  const __m512d zero = _mm512_setzero_pd(), bw = _mm512_set1_pd(double(s.bw));
  const __m256i rows = _mm256_add_epi32(_mm256_set1_epi32(j), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m512d top = _mm512_maskz_sub_round_pd(kAll, _mm512_maskz_cvtepi32_pd(kAll, rows), cy, kNearest);
  const __m512d bottom = _mm512_maskz_sub_round_pd(kAll, _mm512_maskz_cvtepi32_pd(kAll, _mm256_add_epi32(rows, _mm256_set1_epi32(1))), cy, kNearest);
  const __m512d absTop = _mm512_abs_pd(top), absBottom = _mm512_abs_pd(bottom);
  // max and min as std::max(a, b) and std::min(a, b) pick (b where a < b, and b < a).
  const __m512d far = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(absTop, absBottom, _CMP_LT_OQ), absTop, absBottom);
  const __m512d nearSide = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(absBottom, absTop, _CMP_LT_OQ), absTop, absBottom);
  const __mmask8 across = _mm512_cmp_pd_mask(top, zero, _CMP_LE_OQ) & _mm512_cmp_pd_mask(bottom, zero, _CMP_GE_OQ);
  const __m512d near = _mm512_mask_blend_pd(across, nearSide, zero);
  const __m512d ai = _mm512_set1_pd(s.ai), bi = _mm512_set1_pd(s.bi), ao = _mm512_set1_pd(s.ao), bo = _mm512_set1_pd(s.bo);
  const __mmask8 inside = s.ai > 0 ? _mm512_cmp_pd_mask(far, bi, _CMP_LT_OQ) : __mmask8(0);
  const __mmask8 touched = _mm512_cmp_pd_mask(near, bo, _CMP_LT_OQ);
  // Lanes left out take a distance of 0, whose sums stay finite.
  const __m512d halfIn = SplitHalfWidest(ai, bi, _mm512_maskz_mov_pd(inside, far));
  const __m512d halfOut = SplitHalfWidest(ao, bo, _mm512_maskz_mov_pd(touched, near));
  alignas(32) int32_t first[8], end[8], outFirst[8], outEnd[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(first),
                     SplitClampWidest(bw, _mm512_maskz_roundscale_pd(kAll, _mm512_maskz_sub_round_pd(kAll, cx, halfIn, kNearest), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC)));
  _mm256_store_si256(reinterpret_cast<__m256i*>(end),
                     SplitClampWidest(bw, _mm512_maskz_roundscale_pd(kAll, _mm512_maskz_add_round_pd(kAll, cx, halfIn, kNearest), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC)));
  _mm256_store_si256(reinterpret_cast<__m256i*>(outFirst),
                     SplitClampWidest(bw, _mm512_maskz_roundscale_pd(kAll, _mm512_maskz_sub_round_pd(kAll, cx, halfOut, kNearest), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC)));
  _mm256_store_si256(reinterpret_cast<__m256i*>(outEnd),
                     SplitClampWidest(bw, _mm512_maskz_roundscale_pd(kAll, _mm512_maskz_add_round_pd(kAll, cx, halfOut, kNearest), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC)));
  for (int i = 0; i < 8; ++i) {
    const bool in = (inside >> i) & 1, t = (touched >> i) & 1;
    out[i] = {in ? first[i] : 0, in ? end[i] : 0, t ? outFirst[i] : 0, t ? outEnd[i] : 0, t};
  }
}

}  // namespace platform::splitellipse
#endif
