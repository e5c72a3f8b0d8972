// Hue and saturation in the wide lanes: eight pixels at a time, each as HlsShift::Apply
// (the plain form) gives it.
#include "adjust/hue_saturation_lanes.h"

#include "adjust/hls_lanes.h"

namespace huesaturation {

#if defined(__x86_64__)
namespace {

TL_LANES256 void ShiftLanes(const HlsShift& shift, const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
  alignas(32) int32_t lane[3][8];
  int32_t colorizeHue = shift.HueOffset + kHueTurn / 2;
  if (colorizeHue < 0 || colorizeHue > kHueTurn) colorizeHue = (colorizeHue % kHueTurn + kHueTurn) % kHueTurn;
  const __m256i offset = _mm256_set1_epi32(shift.HueOffset), sat = _mm256_set1_epi32(shift.SatOffset);
  const __m256i turn = _mm256_set1_epi32(kHueTurn), zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi32(kFullSaturation);
  for (int32_t i = 0; i + 8 <= n; i += 8) {
    __m256i r0, g0, b0;
    LoadEightColours(in + size_t(i) * size_t(bpp), bpp, r0, g0, b0);
    const HlsLanes c = ToHlsLanes(r0, g0, b0);
    __m256i h;
    if (shift.Colorize) {
      h = _mm256_set1_epi32(colorizeHue);
    } else {
      h = _mm256_add_epi32(c.H, offset);
      h = _mm256_add_epi32(h, _mm256_and_si256(_mm256_cmpgt_epi32(zero, h), turn));
      h = _mm256_sub_epi32(h, _mm256_and_si256(_mm256_cmpgt_epi32(h, turn), turn));
    }
    const __m256i s = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(c.S, sat), zero), full);
    __m256i r, g, b;
    FromHlsLanes(h, s, c.L2, r, g, b);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[0]), r);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[1]), g);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[2]), b);
    uint8_t* q = out + size_t(i) * size_t(bpp);
    for (int32_t k = 0; k < 8; ++k, q += bpp) {
      q[2] = uint8_t(shift.Light[size_t(lane[0][k])]);
      q[1] = uint8_t(shift.Light[size_t(lane[1][k])]);
      q[0] = uint8_t(shift.Light[size_t(lane[2][k])]);
    }
  }
}

}  // namespace
#endif

int32_t ShiftRowInLanes(const HlsShift& shift, const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
  if (shift.HueOffset <= -kHueTurn || shift.HueOffset >= kHueTurn) return 0;
  const int32_t done = LanePixels(n);
#if defined(__x86_64__)
  if (done > 0) ShiftLanes(shift, in, out, done, bpp);
#else
  (void)in, (void)out, (void)bpp;
#endif
  return done;
}

}  // namespace huesaturation
