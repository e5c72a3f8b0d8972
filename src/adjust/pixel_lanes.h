#pragma once
// Colour pixels eight at a time in wide integer lanes, for the adjustments whose
// per-pixel rules run faster side by side.
#include <cstdint>
#include <cstring>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

// Red, green and blue of the eight pixels at p (bpp bytes each) as 32-bit lanes. The
// loads read the 24 or 32 bytes of the pixels and no byte past them; each 128-bit half
// picks its four pixels' bytes.
TL_LANES256 inline void LoadEightColours(const uint8_t* p, int32_t bpp, __m256i& r, __m256i& g, __m256i& b) {
  if (bpp == 4) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i low = _mm256_set1_epi32(0xFF);
    b = _mm256_and_si256(v, low);
    g = _mm256_and_si256(_mm256_srli_epi32(v, 8), low);
    r = _mm256_and_si256(_mm256_srli_epi32(v, 16), low);
    return;
  }
  // Pixels 0 to 3 from byte 0 on, pixels 4 to 7 from byte 12, which is byte 4 of the
  // run from byte 8 that ends with the eighth pixel.
  const __m256i v = _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), 1);
  auto pick = [&](int c) TL_LANES256 {
    const char l = char(c), h = char(4 + c), z = char(-1);
    return _mm256_shuffle_epi8(v, _mm256_setr_epi8(l, z, z, z, char(l + 3), z, z, z, char(l + 6), z, z, z, char(l + 9),
                                                   z, z, z, h, z, z, z, char(h + 3), z, z, z, char(h + 6), z, z, z,
                                                   char(h + 9), z, z, z));
  };
  b = pick(0);
  g = pick(1);
  r = pick(2);
}

// The low bytes of the lanes as the colours of the eight pixels at q; alpha untouched.
// Only the pixels' colour bytes are written.
TL_LANES256 inline void StoreEightColours(uint8_t* q, int32_t bpp, __m256i r, __m256i g, __m256i b) {
  const __m256i low = _mm256_set1_epi32(0xFF);
  const __m256i bgr = _mm256_or_si256(
      _mm256_and_si256(b, low),
      _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(g, low), 8), _mm256_slli_epi32(_mm256_and_si256(r, low), 16)));
  if (bpp == 4) {
    const __m256i keep = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), _mm256_or_si256(_mm256_and_si256(old, keep), bgr));
    return;
  }
  // Each half's four pixels packed into its low 12 bytes.
  const char z = char(-1);
  const __m256i packed = _mm256_shuffle_epi8(
      bgr, _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, z, z, z, z, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14,
                            z, z, z, z));
  const __m128i front = _mm256_castsi256_si128(packed), back = _mm256_extracti128_si256(packed, 1);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(q), front);
  const int32_t frontTail = _mm_extract_epi32(front, 2);
  std::memcpy(q + 8, &frontTail, 4);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(q + 12), back);
  const int32_t backTail = _mm_extract_epi32(back, 2);
  std::memcpy(q + 20, &backTail, 4);
}
#endif
