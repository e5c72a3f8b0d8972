// The 256-bit forms of photocopy's row steps: GreyRow's levels and StoreForLater's
// copy (photocopy.cpp), whose stores bypass the cache.
#include "filters/sketch/photocopy_lanes.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#ifdef TL_HAVE_LANES
#include <immintrin.h>

// Sixteen pixels at a time while the loads stay inside the row: each four pixels'
// bytes spread to 32 bits, weighed 1, 2, 1 and summed by two multiply-adds.
TL_LANES256 int32_t photocopy::GreyRowWide(const uint8_t* s, uint8_t* g, int32_t n, int32_t bpp) {
  const __m128i spread = bpp == 3 ? _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1)
                                  : _mm_setr_epi8(0, 1, 2, -1, 4, 5, 6, -1, 8, 9, 10, -1, 12, 13, 14, -1);
  const __m128i weights = _mm_setr_epi8(1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0);
  const __m128i ones = _mm_set1_epi16(1);
  auto four = [&](const uint8_t* p) TL_LANES256 {
    const __m128i bytes = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), spread);
    return _mm_srli_epi32(_mm_madd_epi16(_mm_maddubs_epi16(bytes, weights), ones), 2);
  };
  int32_t x = 0;
  // The last load reads 16 bytes from pixel x + 12.
  for (; x + 18 <= n; x += 16, s += 16 * bpp) {
    const __m128i a = _mm_packs_epi32(four(s), four(s + 4 * bpp));
    const __m128i b = _mm_packs_epi32(four(s + 8 * bpp), four(s + 12 * bpp));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g + x), _mm_packus_epi16(a, b));
  }
  return x;
}

// n bytes stored past the cache, 32 at a time from the first 32-byte boundary.
TL_LANES256 void photocopy::StoreForLaterWide(uint8_t* dst, const uint8_t* src, size_t n) {
  const size_t head = std::min(n, size_t(-reinterpret_cast<uintptr_t>(dst) & 31));
  std::memcpy(dst, src, head);
  size_t i = head;
  assert(i == n || Simd::AlignedTo(dst + i, 32));
  for (; i + 32 <= n; i += 32)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
  std::memcpy(dst + i, src + i, n - i);
}
#endif

void photocopy::StreamedRowsSeen() {
#ifdef TL_HAVE_LANES
  _mm_sfence();
#endif
}
