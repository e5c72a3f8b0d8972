#pragma once
// Row kernels that run 32 bytes at a time where the processor has the wide integer
// lanes, and byte by byte elsewhere. The lanes give the same bytes as the plain loops:
// they only do the same integer (and correctly rounded single-precision) steps side by
// side.
#include <cstdint>

#include "base/cpu_features.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define TL_WIDE_LANES __attribute__((target("avx2")))
#define TL_HAVE_WIDE_LANES 1

// Sixteen bytes from p widened to 16-bit lanes.
TL_WIDE_LANES inline __m256i WidenSixteen(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Two sets of sixteen 16-bit lanes narrowed, with saturation to 0..255, into the 32
// bytes at q in their order.
TL_WIDE_LANES inline void StoreThirtyTwo(uint8_t* q, __m256i low, __m256i high) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), packed);
}
#endif
