// The colour balance with preserved lightness in the wide lanes: eight pixels at a time,
// each as the plain form (the `balance` of CImage::ColorBalance) gives it.
#include "adjust/colour_balance_lanes.h"

#include "adjust/hls_lanes.h"

namespace colourbalance {

#ifdef TL_HAVE_LANES
namespace {

// n must be a multiple of 8, since pixels past the last full group are not touched. Each group is
// loaded and looked up before its results are stored.
TL_LANES256 void KeepLightnessLanes(const ToneTable& red, const ToneTable& green, const ToneTable& blue,
                                    const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
  // The aligned loads below need this 32-byte alignment and can fault without it.
  alignas(32) int32_t mapped[3][8];
  for (int32_t i = 0; i + 8 <= n; i += 8) {
    const uint8_t* p = in + size_t(i) * size_t(bpp);
    __m256i r0, g0, b0;
    LoadEightColours(p, bpp, r0, g0, b0);
    // Table lookups go pixel by pixel, with the bytes in blue, green, red order.
    for (int32_t k = 0; k < 8; ++k, p += bpp) mapped[0][k] = red[p[2]], mapped[1][k] = green[p[1]], mapped[2][k] = blue[p[0]];
    // Taken from the colours before the tables, as largest plus smallest: 200, 100, 50 gives 250.
    // It stays unhalved because FromHlsLanes needs the odd bit.
    const __m256i oldL2 = _mm256_add_epi32(_mm256_max_epi32(r0, _mm256_max_epi32(g0, b0)),
                                           _mm256_min_epi32(r0, _mm256_min_epi32(g0, b0)));
    const HlsLanes c = ToHlsLanes(_mm256_load_si256(reinterpret_cast<const __m256i*>(mapped[0])),
                                  _mm256_load_si256(reinterpret_cast<const __m256i*>(mapped[1])),
                                  _mm256_load_si256(reinterpret_cast<const __m256i*>(mapped[2])));
    __m256i r, g, b;
    FromHlsLanes(c.H, c.S, oldL2, r, g, b);
    StoreEightColours(out + size_t(i) * size_t(bpp), bpp, r, g, b);
  }
}

int32_t KeepLightnessFront256(const ToneTable& red, const ToneTable& green, const ToneTable& blue, const uint8_t* in,
                              uint8_t* out, int32_t n, int32_t bpp) {
  // Rounds down to full groups: 21 pixels give 16 done, and fewer than 8 give 0.
  const int32_t done = n / 8 * 8;
  if (done > 0) KeepLightnessLanes(red, green, blue, in, out, done, bpp);
  return done;
}

}  // namespace
#endif

BalanceForms BalanceFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {KeepLightnessFront256};
#endif
  (void)level;
  // With a null Front, CImage::ColorBalance reports 0 pixels done and its plain form covers the
  // row.
  return {};
}

}  // namespace colourbalance
