// The 256-bit form of colour halftone's snap to the screen: SnapPixels of four pixels
// (color_halftone.cpp) in double lanes, by the same rounded steps.
#include "filters/pixelate/color_halftone_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

namespace {

// ModuloSmall (color_halftone.cpp) four at a time, the doubtful quotients by division.
TL_LANES256 inline __m256d ModuloFour(__m256d a, double b, double inverse) {
  constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  const __m256d vb = _mm256_set1_pd(b), guess = _mm256_mul_pd(a, _mm256_set1_pd(inverse));
  __m256d q = _mm256_round_pd(guess, kNearest);
  const __m256d off = _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_sub_pd(guess, q));
  const __m256d doubtful = _mm256_cmp_pd(off, _mm256_set1_pd(0.4999), _CMP_NLT_UQ);
  if (_mm256_movemask_pd(doubtful)) q = _mm256_blendv_pd(q, _mm256_round_pd(_mm256_div_pd(a, vb), kNearest), doubtful);
  const __m256d r = _mm256_sub_pd(a, _mm256_mul_pd(q, vb));
  return _mm256_blendv_pd(r, _mm256_add_pd(r, vb), _mm256_cmp_pd(r, _mm256_setzero_pd(), _CMP_LT_OQ));
}

}  // namespace

// The snapped centres of pixels x .. x + 3 of a row on one screen: t = c x + rowTerm
// for tx (c = C) and ty (c = -S), as Snap takes them.
TL_LANES256 void halftone::SnapFour(double c, int32_t x, double rowTerm, double half, double g, double inverseG,
                                    double* out) {
  const __m256d xs = _mm256_add_pd(_mm256_set1_pd(double(x)), _mm256_setr_pd(0, 1, 2, 3));
  const __m256d t = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(c), xs), _mm256_set1_pd(rowTerm));
  const __m256d h = _mm256_set1_pd(half);
  _mm256_storeu_pd(out, _mm256_add_pd(_mm256_sub_pd(t, ModuloFour(_mm256_sub_pd(t, h), g, inverseG)), h));
}
#endif
