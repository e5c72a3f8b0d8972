// The frequency filters' factor step in the 512-bit lanes; gives the floats of the plain
// loop of FactorToReversed in frequency_filters.cpp.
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

}  // namespace fft

#endif
