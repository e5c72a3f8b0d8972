// Many-tap filtering of blue-green-red bytes in the 256-bit lanes; each pixel gets the
// bytes of the plain loop FilterRowAny (gp_draw_image_filter.cpp) gives it.
//
// The run is first split into three planes of 16-bit samples, one a channel. A
// destination pixel's sum for a channel is then the multiply-add of pairs over sixteen
// of its weights and the sixteen samples under them at a time: every product and sum is
// the plain loop's exact 32-bit integer, in another order. The last step of a pixel
// reads weights past its own (those of the next pixel), which a mask sets to 0, and
// samples past its window, which the planes' zero padding holds. The rounding shift and
// the two saturating packs are the plain loop's Descale and ClampSample.
#include "platform/gp_wide_tap_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gp_draw_image_filter.h"

namespace platform::gpfilter {

namespace {

// Blue, green and red of pixels 0 .. m - 1 into the planes, 16-bit each; eight pixels
// a step from two loads that end at the step's last byte.
TL_LANES256 void SplitPlanes(const uint8_t* in, int64_t m, int16_t* b, int16_t* g, int16_t* r) {
  const char z = char(-1);
  // Each 128-bit half: blue then green of its four pixels, and red then nothing.
  const __m256i pickBg = _mm256_setr_epi8(0, z, 3, z, 6, z, 9, z, 1, z, 4, z, 7, z, 10, z,  //
                                          4, z, 7, z, 10, z, 13, z, 5, z, 8, z, 11, z, 14, z);
  const __m256i pickR = _mm256_setr_epi8(2, z, 5, z, 8, z, 11, z, z, z, z, z, z, z, z, z,  //
                                         6, z, 9, z, 12, z, 15, z, z, z, z, z, z, z, z, z);
  int64_t x = 0;
  for (; x + 8 <= m; x += 8) {
    const uint8_t* p = in + x * 3;
    const __m256i v = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), 1);
    // 64-bit quarters: blue 0-3, green 0-3, blue 4-7, green 4-7 -> blue 0-7, green 0-7.
    const __m256i bg = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, pickBg), 0xD8);
    const __m256i rr = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, pickR), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + x), _mm256_castsi256_si128(bg));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g + x), _mm256_extracti128_si256(bg, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r + x), _mm256_castsi256_si128(rr));
  }
  for (; x < m; ++x) b[x] = in[x * 3], g[x] = in[x * 3 + 1], r[x] = in[x * 3 + 2];
}

}  // namespace

TL_LANES256 size_t FilterBgrWideRowLanes(const uint8_t* in, int64_t inPixels, const int64_t* starts,
                                         const int16_t* coefs, size_t n, int64_t lo, int32_t taps, uint8_t* out) {
  if (taps < kLeastWideLaneTaps || n < 2 || inPixels <= 0) return 0;
  const size_t steps = (size_t(taps) + 15) / 16;
  // A pixel's last step reads 16 * steps weights from its first, which must lie in the
  // row's weights; and its 4-byte store reaches into the next pixel.
  size_t lanes = 0;
  while (lanes + 1 < n && lanes * size_t(taps) + 16 * steps <= n * size_t(taps)) ++lanes;
  if (lanes == 0) return 0;
  const size_t plane = size_t(inPixels) + 16 * steps;
  thread_local std::vector<int16_t> planes;
  if (planes.size() < 3 * plane) planes.resize(3 * plane);
  int16_t* const pb = planes.data();
  int16_t* const pg = pb + plane;
  int16_t* const pr = pg + plane;
  SplitPlanes(in, inPixels, pb, pg, pr);
  for (int16_t* p : {pb, pg, pr}) std::fill(p + inPixels, p + plane, int16_t(0));

  alignas(32) int16_t tailMask[32] = {};
  const int32_t tail = taps - int32_t(steps - 1) * 16;  // 1 .. 16 weights in the last step
  for (int32_t i = 0; i < tail; ++i) tailMask[i] = -1;
  const __m256i keepTail = _mm256_load_si256(reinterpret_cast<const __m256i*>(tailMask));
  const __m128i half = _mm_set1_epi32(kWeightOne >> 1);
  for (size_t d = 0; d < lanes; ++d) {
    const size_t at = size_t(starts[d] - lo);
    const int16_t* k = coefs + d * size_t(taps);
    __m256i sb = _mm256_setzero_si256(), sg = sb, sr = sb;
    for (size_t s = 0; s < steps; ++s) {
      __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(k + 16 * s));
      if (s + 1 == steps) w = _mm256_and_si256(w, keepTail);
      const size_t e = at + 16 * s;
      sb = _mm256_add_epi32(sb, _mm256_madd_epi16(w, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pb + e))));
      sg = _mm256_add_epi32(sg, _mm256_madd_epi16(w, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pg + e))));
      sr = _mm256_add_epi32(sr, _mm256_madd_epi16(w, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pr + e))));
    }
    // Blue, green, red and 0 as the four sums of one 128-bit register.
    const __m256i h = _mm256_hadd_epi32(_mm256_hadd_epi32(sb, sg), _mm256_hadd_epi32(sr, _mm256_setzero_si256()));
    __m128i acc = _mm_add_epi32(_mm256_castsi256_si128(h), _mm256_extracti128_si256(h, 1));
    acc = _mm_srai_epi32(_mm_add_epi32(acc, half), kWeightBits);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(acc, acc), acc);
    const int32_t v = _mm_cvtsi128_si32(bytes);
    std::memcpy(out + d * 3, &v, 4);
  }
  return lanes;
}

}  // namespace platform::gpfilter
#endif
