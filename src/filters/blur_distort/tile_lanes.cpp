// The 256-bit form of glass tiles' samples: PutChunk's cells (tile.cpp) of four pixels
// at a time from a series tangent, the lanes it cannot settle made again with the
// library tangent, so the cells are those of the library tangent everywhere.
#include "filters/blur_distort/tile_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

namespace glasstile {

namespace {

// SampleCells::Put of samples i .. i + 3 at the positions of the lanes; NaN is taken as
// 0 like Put does.
TL_LANES256 inline void PutCells(Cells& cells, int32_t i, __m256d w, __m256d h, __m256d sx, __m256d sy) {
  const __m256d zero = _mm256_setzero_pd(), half = _mm256_set1_pd(0.5), scale = _mm256_set1_pd(1024);
  const __m256d one = _mm256_set1_pd(1);
  sx = _mm256_blendv_pd(zero, sx, _mm256_cmp_pd(sx, zero, _CMP_GE_OQ));
  sx = _mm256_blendv_pd(sx, _mm256_sub_pd(w, one), _mm256_cmp_pd(sx, w, _CMP_GE_OQ));
  sy = _mm256_blendv_pd(zero, sy, _mm256_cmp_pd(sy, zero, _CMP_GE_OQ));
  sy = _mm256_blendv_pd(sy, _mm256_sub_pd(h, one), _mm256_cmp_pd(sy, h, _CMP_GE_OQ));
  constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  const __m256d ix = _mm256_round_pd(_mm256_sub_pd(sx, half), kNearest);
  const __m256d iy = _mm256_round_pd(_mm256_sub_pd(sy, half), kNearest);
  const __m256d fx = _mm256_round_pd(_mm256_mul_pd(_mm256_sub_pd(sx, ix), scale), kNearest);
  const __m256d fy = _mm256_round_pd(_mm256_mul_pd(_mm256_sub_pd(sy, iy), scale), kNearest);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.Ix + i), _mm256_cvtpd_epi32(ix));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.Iy + i), _mm256_cvtpd_epi32(iy));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.Fx + i), _mm256_cvtpd_epi32(fx));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.Fy + i), _mm256_cvtpd_epi32(fy));
}

// The polynomial with coefficients k (highest first) at z, by Horner's rule.
template <size_t kTerms>
TL_LANES256 inline __m256d SeriesLanes(__m256d z, const double (&k)[kTerms]) {
  __m256d v = _mm256_set1_pd(k[0]);
  for (size_t i = 1; i < kTerms; ++i) v = _mm256_add_pd(_mm256_mul_pd(v, z), _mm256_set1_pd(k[i]));
  return v;
}

// tan(x) of four lanes and a bound on its distance from the true tangent. Reduced by
// multiples of pi/2 (pi/2 split in three summands, exact products for |x| below 1e6), then sine
// and cosine series to r^17 and r^16 on |r| <= pi/4. `outside` marks lanes beyond the
// range of the reduction or near enough to a pole to overflow.
TL_LANES256 inline __m256d TanLanes(__m256d x, __m256d& bound, __m256d& outside) {
  const __m256d kTwoOverPi = _mm256_set1_pd(0.6366197723675814);
  const __m256d p1 = _mm256_set1_pd(1.5707963267341256), p2 = _mm256_set1_pd(6.077100506303966e-11);
  const __m256d p3 = _mm256_set1_pd(2.0222662487959506e-21);
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m256d k = _mm256_round_pd(_mm256_mul_pd(x, kTwoOverPi), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const __m256d r =
      _mm256_sub_pd(_mm256_sub_pd(_mm256_sub_pd(x, _mm256_mul_pd(k, p1)), _mm256_mul_pd(k, p2)), _mm256_mul_pd(k, p3));
  const __m256d r2 = _mm256_mul_pd(r, r);
  // Taylor coefficients of sin(r) / r and cos(r) in r^2, highest first.
  static constexpr double kSin[] = {1.0 / 355687428096000.0,
                                    -1.0 / 1307674368000.0,
                                    1.0 / 6227020800.0,
                                    -1.0 / 39916800.0,
                                    1.0 / 362880.0,
                                    -1.0 / 5040.0,
                                    1.0 / 120.0,
                                    -1.0 / 6.0,
                                    1.0};
  static constexpr double kCos[] = {1.0 / 20922789888000.0,
                                    -1.0 / 87178291200.0,
                                    1.0 / 479001600.0,
                                    -1.0 / 3628800.0,
                                    1.0 / 40320.0,
                                    -1.0 / 720.0,
                                    1.0 / 24.0,
                                    -0.5,
                                    1.0};
  const __m256d s = _mm256_mul_pd(SeriesLanes(r2, kSin), r), c = SeriesLanes(r2, kCos);
  // Odd multiples of pi/2 turn the tangent into minus the cotangent.
  const __m256i kInt = _mm256_cvtepi32_epi64(_mm256_cvtpd_epi32(k));
  const __m256d odd =
      _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(kInt, _mm256_set1_epi64x(1)), _mm256_set1_epi64x(1)));
  const __m256d tan =
      _mm256_div_pd(_mm256_blendv_pd(s, _mm256_sub_pd(_mm256_setzero_pd(), c), odd), _mm256_blendv_pd(c, s, odd));
  const __m256d at = _mm256_and_pd(tan, absMask);
  // Relative error of series, reduction and division well below 1e-14; the reduction's
  // absolute error (far below 1e-28) grows by the derivative 1 + tan^2.
  bound = _mm256_add_pd(_mm256_mul_pd(at, _mm256_set1_pd(1e-14)),
                        _mm256_mul_pd(_mm256_add_pd(_mm256_set1_pd(1), _mm256_mul_pd(at, at)), _mm256_set1_pd(1e-28)));
  outside = _mm256_or_pd(_mm256_cmp_pd(_mm256_and_pd(x, absMask), _mm256_set1_pd(1e6), _CMP_NLT_UQ),
                         _mm256_cmp_pd(at, _mm256_set1_pd(1e15), _CMP_NLT_UQ));
  return tan;
}

// Lanes whose position s, off by at most e from the library's, could take another cell,
// fraction or clamp: within e of a multiple of 1/2048 (the boundaries of all three)
// while inside the clamp's reach.
TL_LANES256 inline __m256d NearABoundary(__m256d s, __m256d e, __m256d size) {
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m256d inReach = _mm256_and_pd(_mm256_cmp_pd(s, _mm256_sub_pd(_mm256_setzero_pd(), e), _CMP_GE_OQ),
                                        _mm256_cmp_pd(s, _mm256_add_pd(size, e), _CMP_LT_OQ));
  const __m256d q = _mm256_mul_pd(s, _mm256_set1_pd(2048));
  const __m256d off =
      _mm256_and_pd(_mm256_sub_pd(q, _mm256_round_pd(q, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)), absMask);
  return _mm256_and_pd(inReach, _mm256_cmp_pd(off, _mm256_mul_pd(e, _mm256_set1_pd(2048)), _CMP_NGT_UQ));
}

}  // namespace

// Samples of four pixels x .. x + 3 at offset (ox, d0 - oy): the cells from the series
// tangent, then the lanes it cannot settle made again with the library tangent.
TL_LANES256 void PutFourWide(Cells& cells, int32_t i, const Distortion::Source& src, const TileMap& m, int32_t x,
                             double ox, double d) {
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m256d cosA = _mm256_set1_pd(m.CosA), sinA = _mm256_set1_pd(m.SinA), nsinA = _mm256_set1_pd(-m.SinA);
  const __m256d w = _mm256_set1_pd(m.W), c = _mm256_set1_pd(m.C), cx = _mm256_set1_pd(m.Cx), cy = _mm256_set1_pd(m.Cy);
  const __m256d vd = _mm256_set1_pd(d);
  const __m256d xs = _mm256_add_pd(_mm256_set1_pd(x), _mm256_set_pd(3, 2, 1, 0));
  const __m256d b = _mm256_add_pd(_mm256_sub_pd(xs, cx), _mm256_set1_pd(ox));
  const __m256d u = _mm256_add_pd(_mm256_mul_pd(cosA, b), _mm256_mul_pd(sinA, vd));
  const __m256d v = _mm256_add_pd(_mm256_mul_pd(nsinA, b), _mm256_mul_pd(cosA, vd));
  __m256d eu, ev, outU, outV;
  const __m256d tu = TanLanes(_mm256_mul_pd(w, u), eu, outU), tv = TanLanes(_mm256_mul_pd(w, v), ev, outV);
  const __m256d bu = _mm256_add_pd(u, _mm256_mul_pd(c, tu)), bv = _mm256_add_pd(v, _mm256_mul_pd(c, tv));
  const __m256d sx = _mm256_sub_pd(_mm256_add_pd(cx, _mm256_mul_pd(cosA, bu)), _mm256_mul_pd(sinA, bv));
  const __m256d sy = _mm256_add_pd(_mm256_add_pd(cy, _mm256_mul_pd(sinA, bu)), _mm256_mul_pd(cosA, bv));
  // How far the library's position can lie: the tangents' bounds through the bend, and a
  // few units of the last place of every term for the roundings that follow.
  const __m256d terms =
      _mm256_add_pd(_mm256_add_pd(_mm256_and_pd(cx, absMask), _mm256_and_pd(cy, absMask)),
                    _mm256_add_pd(_mm256_add_pd(_mm256_and_pd(bu, absMask), _mm256_and_pd(bv, absMask)),
                                  _mm256_add_pd(_mm256_and_pd(u, absMask), _mm256_and_pd(v, absMask))));
  const __m256d e = _mm256_add_pd(_mm256_mul_pd(_mm256_and_pd(c, absMask), _mm256_add_pd(eu, ev)),
                                  _mm256_mul_pd(_mm256_add_pd(terms, _mm256_set1_pd(1)), _mm256_set1_pd(4e-15)));
  const __m256d width = _mm256_set1_pd(src.W), height = _mm256_set1_pd(src.H);
  PutCells(cells, i, width, height, sx, sy);
  const __m256d redo =
      _mm256_or_pd(_mm256_or_pd(outU, outV), _mm256_or_pd(NearABoundary(sx, e, width), NearABoundary(sy, e, height)));
  const int bits = _mm256_movemask_pd(redo);
  if (bits == 0) return;
  for (int32_t l = 0; l < 4; ++l)
    if (bits & (1 << l)) {
      double ex, ey;
      m.Source((x + l - m.Cx) + ox, d, ex, ey);
      cells.Put(i + l, src, ex, ey);
    }
}

}  // namespace glasstile
#endif
