// The frequency filters' factor step and the laying out of its factors in the 512-bit
// lanes; they give the floats of the plain loops in frequency_filters.cpp.
#include "filters/analysis/frequency_filters_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <algorithm>
#include <cstddef>

#include "base/lanes512.h"
#include "filters/analysis/fft_kernel.h"

namespace fft {

static_assert(kBlockLanes == 16, "a block of elements is two registers of doubles");

namespace {
// The 8 lanes of p times the factors, in doubles, rounded to float.
TL_LANES512 inline __m256 Times(const float* p, const double* f) {
  return Lanes512::Narrow(_mm512_mul_pd(Lanes512::Widen(_mm256_loadu_ps(p)), _mm512_loadu_pd(f)));
}
}  // namespace

TL_LANES512 void FactorToReversed512(float* re, float* im, const double* f, const int32_t* order, int32_t count) {
  for (int32_t m = 0; m < count; ++m) {
    const int32_t j = order[m];
    if (j < m) continue;
    const size_t at = size_t(m) * kBlockLanes, to = size_t(j) * kBlockLanes;
    const double* fm = f + size_t(std::min(m, count - m)) * kBlockLanes;
    const double* fj = f + size_t(std::min(j, count - j)) * kBlockLanes;
    for (size_t h = 0; h < kBlockLanes; h += 8) {
      const __m256 reM = Times(re + at + h, fm + h), imM = Times(im + at + h, fm + h);
      const __m256 reJ = Times(re + to + h, fj + h), imJ = Times(im + to + h, fj + h);
      _mm256_storeu_ps(re + at + h, reJ);
      _mm256_storeu_ps(im + at + h, imJ);
      _mm256_storeu_ps(re + to + h, reM);
      _mm256_storeu_ps(im + to + h, imM);
    }
  }
}

TL_LANES512 void InterleaveFactors512(const double* const* rows, int32_t count, double* out) {
  int32_t m0 = 0;
  for (; m0 + 8 <= count; m0 += 8)
    for (size_t h = 0; h < kBlockLanes; h += 8) {
      __m512d v[8];
      for (size_t l = 0; l < 8; ++l) v[l] = _mm512_loadu_pd(rows[h + l] + m0);
      Lanes512::Transpose8(v);
      for (int32_t j = 0; j < 8; ++j) _mm512_storeu_pd(out + size_t(m0 + j) * kBlockLanes + h, v[j]);
    }
  for (; m0 < count; ++m0)
    for (size_t l = 0; l < kBlockLanes; ++l) out[size_t(m0) * kBlockLanes + l] = rows[l][m0];
}

}  // namespace fft

#endif
