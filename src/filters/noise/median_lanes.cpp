// The wide forms of the 3 x 3 median (medianlanes::MedianOfNinePlain in median.cpp): 32 or 64
// bytes of a row at a time, each the fifth of its nine by the same rule, from the three
// columns of three sorted by minimum and maximum. The plain kernel sorts a column once
// for the whole row into a buffer; here each step sorts its three columns afresh from
// unaligned loads, which the cache serves, and keeps no buffer.
#include "filters/noise/median_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

namespace medianlanes {

namespace {

TL_LANES256 inline __m256i Load256(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// The middle of three, byte by byte.
TL_LANES256 inline __m256i Middle256(__m256i a, __m256i b, __m256i c) {
  return _mm256_max_epu8(_mm256_min_epu8(a, b), _mm256_min_epu8(_mm256_max_epu8(a, b), c));
}

// The medians of the 32 windows whose middle bytes start at here.
TL_LANES256 inline __m256i MedianStep256(const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t bpp) {
  __m256i lo[3], mid[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    const int64_t at = int64_t(k - 1) * bpp;
    const __m256i a = Load256(up + at), b = Load256(here + at), c = Load256(down + at);
    const __m256i l = _mm256_min_epu8(a, b), h = _mm256_max_epu8(a, b);
    lo[k] = _mm256_min_epu8(l, c);
    hi[k] = _mm256_max_epu8(h, c);
    mid[k] = _mm256_max_epu8(l, _mm256_min_epu8(h, c));
  }
  const __m256i low = _mm256_max_epu8(_mm256_max_epu8(lo[0], lo[1]), lo[2]);
  const __m256i high = _mm256_min_epu8(_mm256_min_epu8(hi[0], hi[1]), hi[2]);
  return Middle256(low, Middle256(mid[0], mid[1], mid[2]), high);
}

TL_LANES512 inline __m512i Middle512(__m512i a, __m512i b, __m512i c) {
  return _mm512_max_epu8(_mm512_min_epu8(a, b), _mm512_min_epu8(_mm512_max_epu8(a, b), c));
}

// The same for 64 windows.
TL_LANES512 inline __m512i MedianStep512(const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t bpp) {
  __m512i lo[3], mid[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    const int64_t at = int64_t(k - 1) * bpp;
    const __m512i a = _mm512_loadu_si512(up + at), b = _mm512_loadu_si512(here + at);
    const __m512i c = _mm512_loadu_si512(down + at);
    const __m512i l = _mm512_min_epu8(a, b), h = _mm512_max_epu8(a, b);
    lo[k] = _mm512_min_epu8(l, c);
    hi[k] = _mm512_max_epu8(h, c);
    mid[k] = _mm512_max_epu8(l, _mm512_min_epu8(h, c));
  }
  const __m512i low = _mm512_max_epu8(_mm512_max_epu8(lo[0], lo[1]), lo[2]);
  const __m512i high = _mm512_min_epu8(_mm512_min_epu8(hi[0], hi[1]), hi[2]);
  return Middle512(low, Middle512(mid[0], mid[1], mid[2]), high);
}

}  // namespace

TL_LANES256 void MedianOfNine256(const uint8_t* up, const uint8_t* here, const uint8_t* down, int64_t lanes,
                                 int32_t bpp, uint8_t* out) {
  int64_t i = 0;
  for (; i + 32 <= lanes; i += 32)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), MedianStep256(up + i, here + i, down + i, bpp));
  MedianOfNinePlain(up + i, here + i, down + i, lanes - i, bpp, out + i);
}

TL_LANES512 void MedianOfNine512(const uint8_t* up, const uint8_t* here, const uint8_t* down, int64_t lanes,
                                 int32_t bpp, uint8_t* out) {
  int64_t i = 0;
  for (; i + 64 <= lanes; i += 64) _mm512_storeu_si512(out + i, MedianStep512(up + i, here + i, down + i, bpp));
  MedianOfNine256(up + i, here + i, down + i, lanes - i, bpp, out + i);
}

}  // namespace medianlanes
#endif
