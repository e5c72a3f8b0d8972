// The 256-bit form of weave's run (WeaveRun, weave.cpp, for three and four bytes a
// pixel): each pixel's colour bytes in double lanes, by the same rounded steps as Mix
// and BlendByMask, so the same bytes.
#include "filters/artistic/weave_lanes.h"

#ifdef TL_HAVE_LANES
#include "filters/wide_lanes.h"

// The colour bytes of a pixel side by side; a pixel of three bytes is read and written
// four bytes at a time except the run's last.
TL_LANES256 void weave::WeaveRunWide(uint8_t* px, int32_t bpp, const int32_t* back, const RunPattern& p, int32_t n,
                                     const uint8_t* mask) {
  const __m256d b = _mm256_setr_pd(back[0], back[1], back[2], 0);
  const __m256d shift = _mm256_set1_pd(6755399441055744.0);
  // Every word is read before any is written: a read overlapping the write before it
  // would have to wait for that write.
  uint32_t words[kRun];
  for (int32_t i = 0; i < n; ++i) words[i] = LoadColourWord(px + int64_t(i) * bpp, bpp == 4 || i + 1 < n);
  for (int32_t i = 0; i < n; ++i, px += bpp) {
    const int32_t m = mask ? mask[i] : 255;
    if (m == 0) continue;
    const bool four = bpp == 4 || i + 1 < n;
    const uint32_t cur = words[i];
    const __m128i c32 = WordLanes(cur);
    const __m256d c = _mm256_cvtepi32_pd(c32);
    const __m256d first = _mm256_sub_pd(
        _mm256_add_pd(_mm256_add_pd(c, _mm256_mul_pd(_mm256_sub_pd(b, c), _mm256_set1_pd(p.First[i]))), shift), shift);
    const __m256d second = _mm256_sub_pd(
        _mm256_add_pd(_mm256_add_pd(first, _mm256_mul_pd(_mm256_sub_pd(b, first), _mm256_set1_pd(p.Second[i]))), shift),
        shift);
    __m128i v = _mm256_cvttpd_epi32(second);
    if (m != 255) v = BlendLanesByMask(c32, v, m);
    StoreColourWord(px, ColourWordOf(v, cur), four);
  }
}
#endif
