#pragma once
// Filling a stretch of bytes with one value, for the row-sized stretches of masks: the
// library's fill starts a string instruction above a couple of kilobytes, whose start-up
// on some processors costs more than the stores of a row.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/simd.h"

#if defined(__x86_64__)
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

// Sets the n bytes from p to value.
inline void FillBytes(uint8_t* p, uint8_t value, size_t n) {
#if defined(__x86_64__)
  if (Simd::At(Simd::kAvx2)) return ByteFill::FillWide(p, value, n);
#endif
  std::memset(p, value, n);
}
