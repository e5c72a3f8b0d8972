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

TL_LANES512 void FactorToReversed512(const float* re, const float* im, const double* f, const int32_t* order,
                                     int32_t count, float* reRev, float* imRev) {
  for (int32_t m = 0; m < count; ++m) {
    const size_t from = size_t(m) * kBlockLanes, to = size_t(order[m]) * kBlockLanes;
    const double* fm = f + size_t(std::min(m, count - m)) * kBlockLanes;
    for (size_t h = 0; h < kBlockLanes; h += 8) {
      const __m512d factor = _mm512_loadu_pd(fm + h);
      _mm256_storeu_ps(reRev + to + h, Lanes512::Narrow(_mm512_mul_pd(Lanes512::Widen(_mm256_loadu_ps(re + from + h)), factor)));
      _mm256_storeu_ps(imRev + to + h, Lanes512::Narrow(_mm512_mul_pd(Lanes512::Widen(_mm256_loadu_ps(im + from + h)), factor)));
    }
  }
}

}  // namespace fft

#endif
