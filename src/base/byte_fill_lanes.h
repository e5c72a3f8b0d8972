#pragma once
// Filling bytes in the 256-bit lanes: the bytes of std::memset (FillBytes, byte_fill.h).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

namespace ByteFill {

TL_LANES256 inline void FillWide(uint8_t* p, uint8_t value, size_t n) {
  const __m256i v = _mm256_set1_epi8(char(value));
  if (n < 32) {
    std::memset(p, value, n);
    return;
  }
  // The first store where the stretch starts, then stores on 32-byte boundaries, none
  // of which crosses a cache line; the last ends at the stretch's end. Stores overlap
  // bytes already stored where the stretch is not a whole number of them.
  uint8_t* const end = p + n;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  p += 32 - (reinterpret_cast<uintptr_t>(p) & 31);
  for (; p + 128 <= end; p += 128) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 32), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 64), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 96), v);
  }
  for (; p + 32 <= end; p += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  if (p < end) _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 32), v);
}

}  // namespace ByteFill
#endif
