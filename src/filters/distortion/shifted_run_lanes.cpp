// The 256-bit forms of the shifted-run sampler (shifted_run.cpp): AddShiftedRun's
// values of CellValue and QuarterOf's quarters, sixteen and 32 bytes a step.
#include "filters/distortion/shifted_run_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

namespace Distortion {

namespace {

// Bytes 0 .. 7 and 8 .. 15 of p weighed against their neighbours bpp on, each pair in one
// multiply-add of 16-bit lanes (the sums stay below 2^18).
TL_LANES256 inline void WeighPairs(const uint8_t* p, int32_t bpp, __m256i across, __m256i& low, __m256i& high) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + bpp));
  low = _mm256_madd_epi16(_mm256_cvtepu8_epi16(_mm_unpacklo_epi8(a, b)), across);
  high = _mm256_madd_epi16(_mm256_cvtepu8_epi16(_mm_unpackhi_epi8(a, b)), across);
}

}  // namespace

// Sixteen bytes a step, the two rows weighed in 32-bit lanes (below 2^28); returns the
// bytes done.
TL_LANES256 int32_t AddShiftedRunWide(const uint8_t* top, const uint8_t* bottom, int32_t bpp, int32_t fx, int32_t fy,
                                      int32_t n, int32_t readable, uint16_t* acc) {
  const __m256i across = _mm256_set1_epi32(int32_t(uint32_t(fx) << 16 | uint32_t(1024 - fx)));
  const __m256i upperWeight = _mm256_set1_epi32(1024 - fy), lowerWeight = _mm256_set1_epi32(fy);
  int32_t i = 0;
  for (; i + 16 <= n && i + 16 + bpp <= readable; i += 16) {
    __m256i upperLow, upperHigh, lowerLow, lowerHigh;
    WeighPairs(top + i, bpp, across, upperLow, upperHigh);
    WeighPairs(bottom + i, bpp, across, lowerLow, lowerHigh);
    const __m256i low = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(upperLow, upperWeight), _mm256_mullo_epi32(lowerLow, lowerWeight)), 20);
    const __m256i high = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(upperHigh, upperWeight), _mm256_mullo_epi32(lowerHigh, lowerWeight)), 20);
    // The pack interleaves the 64-bit quarters of the two halves; the permute puts
    // bytes 0 .. 15 back in order.
    const __m256i values = _mm256_permute4x64_epi64(_mm256_packus_epi32(low, high), 0xD8);
    __m256i* at = reinterpret_cast<__m256i*>(acc + i);
    _mm256_storeu_si256(at, _mm256_add_epi16(_mm256_loadu_si256(at), values));
  }
  return i;
}

TL_LANES256 int32_t QuarterOfWide(const uint16_t* acc, int32_t n, uint8_t* out) {
  int32_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i a = _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + i)), 2);
    const __m256i b = _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + i + 16)), 2);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8));
  }
  return i;
}

}  // namespace Distortion
#endif
