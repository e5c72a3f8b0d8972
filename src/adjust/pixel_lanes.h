#pragma once
// Colour pixels eight at a time in wide integer lanes, for the adjustments whose
// per-pixel rules run faster side by side. The lanes serve where the active level offers
// them; LanePixels says how much of a row they take.
#include <cstdint>

#include "base/simd.h"

#if defined(__x86_64__)
#include <immintrin.h>

// The pixels of a row of n that go through the lanes: all but the last n % 8, or none.
inline int32_t LanePixels(int32_t n) { return Simd::At(Simd::kAvx2) ? n / 8 * 8 : 0; }

// Red, green and blue of the eight pixels at p (bpp bytes each) as 32-bit lanes.
TL_LANES256 inline void LoadEightColours(const uint8_t* p, int32_t bpp, __m256i& r, __m256i& g, __m256i& b) {
  alignas(32) int32_t lane[3][8];
  for (int32_t k = 0; k < 8; ++k, p += bpp) lane[0][k] = p[2], lane[1][k] = p[1], lane[2][k] = p[0];
  r = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane[0]));
  g = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane[1]));
  b = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane[2]));
}

// The low bytes of the lanes as the colours of the eight pixels at q; alpha untouched.
TL_LANES256 inline void StoreEightColours(uint8_t* q, int32_t bpp, __m256i r, __m256i g, __m256i b) {
  alignas(32) int32_t lane[3][8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lane[0]), r);
  _mm256_store_si256(reinterpret_cast<__m256i*>(lane[1]), g);
  _mm256_store_si256(reinterpret_cast<__m256i*>(lane[2]), b);
  for (int32_t k = 0; k < 8; ++k, q += bpp) q[2] = uint8_t(lane[0][k]), q[1] = uint8_t(lane[1][k]), q[0] = uint8_t(lane[2][k]);
}
#else
inline int32_t LanePixels(int32_t) { return 0; }
#endif
