// The 256-bit form of edge enhancement's row kernel: the clamped weighted sums of
// EdgeEnhanceRow (edge_detect_effects.cpp), 32 bytes at a time.
#include "filters/stylize/edge_lanes.h"

#ifdef TL_HAVE_LANES
#include "filters/wide_lanes.h"

namespace {

// Sixteen channel bytes from p on as 16-bit lanes: the weights are -1, 0 or 1, so every
// sum stays within 16 bits.
TL_LANES256 inline __m256i EnhanceSixteen(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, const __m256i* k) {
  __m256i sum = _mm256_mullo_epi16(k[0], WidenSixteen(p - s - b));
  sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(k[1], WidenSixteen(p - s)));
  sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(k[2], WidenSixteen(p - s + b)));
  sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(k[3], WidenSixteen(p - b)));
  sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(k[5], WidenSixteen(p + b)));
  sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(k[6], WidenSixteen(p + s - b)));
  sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(k[7], WidenSixteen(p + s)));
  return _mm256_add_epi16(sum, _mm256_mullo_epi16(k[8], WidenSixteen(p + s + b)));
}

}  // namespace

// The pack's saturation is the clamp to 0..255.
TL_LANES256 int32_t edgelanes::EdgeEnhanceRowWide(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes,
                                                  uint8_t* out, const std::array<int32_t, 9>& weights) {
  __m256i k[9];
  for (size_t i = 0; i < 9; ++i) k[i] = _mm256_set1_epi16(int16_t(weights[i]));
  int32_t j = 0;
  for (; j + 32 <= bytes; j += 32)
    StoreThirtyTwo(out + j, EnhanceSixteen(p + j, b, s, k), EnhanceSixteen(p + j + 16, b, s, k));
  return j;
}
#endif
