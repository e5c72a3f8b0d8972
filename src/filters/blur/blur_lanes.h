#pragma once
// Wide integer lanes for the blurs whose per-pixel work runs faster side by side: eight
// 32-bit lanes, or sixteen 16-bit ones, where the processor has them (asked at run time;
// elsewhere the plain loops serve alone and give the same bytes).
#include <cstdint>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

namespace BlurLanes {

// x / 2^k in each lane, truncated toward zero as the language divides.
template <int kShift>
TL_LANES256 inline __m256i DivPow2(__m256i x) {
  const __m256i bias = _mm256_srli_epi32(_mm256_srai_epi32(x, 31), 32 - kShift);
  return _mm256_srai_epi32(_mm256_add_epi32(x, bias), kShift);
}

}  // namespace BlurLanes

#endif
