// The 256-bit form of find edges' row kernel: the bytes of EdgeByte (find_edges.cpp),
// 32 at a time.
#include "filters/stylize/edge_lanes.h"

#ifdef TL_HAVE_LANES
#include "filters/edge_frame.h"
#include "filters/wide_lanes.h"

namespace {

// The magnitudes of eight (gx, gy) pairs held in alternate 16-bit lanes.
TL_LANES256 inline __m256i MagnitudeEight(__m256i pairs) {
  const __m256i m = _mm256_min_epi32(_mm256_madd_epi16(pairs, pairs), _mm256_set1_epi32(kSquares255));
  return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_sqrt_ps(_mm256_cvtepi32_ps(m)), _mm256_set1_ps(0.5f)));
}

// Sixteen channel bytes from p on, as 16-bit lanes. The squares are summed in pairs by
// one multiply-add; the root is the same single-precision step as MagnitudeOf.
TL_LANES256 inline __m256i EdgeSixteen(const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
  const __m256i ul = WidenSixteen(p - s - b), u = WidenSixteen(p - s), ur = WidenSixteen(p - s + b);
  const __m256i l = WidenSixteen(p - b), r = WidenSixteen(p + b);
  const __m256i dl = WidenSixteen(p + s - b), d = WidenSixteen(p + s), dr = WidenSixteen(p + s + b);
  const __m256i gx = _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(ul, dl), _mm256_slli_epi16(l, 1)),
                                      _mm256_add_epi16(_mm256_add_epi16(ur, dr), _mm256_slli_epi16(r, 1)));
  const __m256i gy = _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(ul, ur), _mm256_slli_epi16(u, 1)),
                                      _mm256_add_epi16(_mm256_add_epi16(dl, dr), _mm256_slli_epi16(d, 1)));
  // The unpacking and the packing work within each half, so the lanes come back in order.
  const __m256i low = MagnitudeEight(_mm256_unpacklo_epi16(gx, gy));
  const __m256i high = MagnitudeEight(_mm256_unpackhi_epi16(gx, gy));
  return _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_packs_epi32(low, high));
}

}  // namespace

TL_LANES256 int32_t edgelanes::FindEdgesRowWide(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes,
                                                uint8_t* out) {
  int32_t j = 0;
  for (; j + 32 <= bytes; j += 32) StoreThirtyTwo(out + j, EdgeSixteen(p + j, b, s), EdgeSixteen(p + j + 16, b, s));
  return j;
}
#endif
