// The channel mixer's wide form: eight pixels at a time, each as MixRow::Of gives it
// (the plain form, channel_mixer.cpp).
#include "adjust/channel_mixer_lanes.h"

#include "adjust/pixel_lanes.h"

namespace channelmixer {

#if defined(__x86_64__)
namespace {

TL_LANES256 inline __m256i MixLane(const MixRow& m, __m256i r, __m256i g, __m256i b) {
  __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(r, _mm256_set1_epi32(m.R)),
                                 _mm256_mullo_epi32(g, _mm256_set1_epi32(m.G)));
  sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(b, _mm256_set1_epi32(m.B)));
  sum = _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(m.Constant)), 7);
  return _mm256_min_epi32(_mm256_max_epi32(sum, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

TL_LANES256 void MixLanes(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue, const uint8_t* in,
                          uint8_t* out, int32_t n, int32_t bpp) {
  for (int32_t i = 0; i + 8 <= n; i += 8) {
    __m256i r, g, b;
    LoadEightColours(in + size_t(i) * size_t(bpp), bpp, r, g, b);
    StoreEightColours(out + size_t(i) * size_t(bpp), bpp, MixLane(toRed, r, g, b), MixLane(toGreen, r, g, b),
                      MixLane(toBlue, r, g, b));
  }
}

}  // namespace
#endif

int32_t MixRowInLanes(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue, const uint8_t* in, uint8_t* out,
                      int32_t n, int32_t bpp) {
  const int32_t done = LanePixels(n);
#if defined(__x86_64__)
  if (done > 0) MixLanes(toRed, toGreen, toBlue, in, out, done, bpp);
#else
  (void)toRed, (void)toGreen, (void)toBlue, (void)in, (void)out, (void)bpp;
#endif
  return done;
}

}  // namespace channelmixer
