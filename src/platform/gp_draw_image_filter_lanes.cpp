// The horizontal passes of image drawing for blue-green-red bytes in the 256-bit lanes:
// each gives the bytes of the plain loops it leaves the rest of the row to
// (HalveRowPlain and FilterRowFixed, gp_draw_image_filter.cpp).
#include "platform/gp_draw_image_filter_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <cstring>

namespace platform::gpfilter {

namespace {

// Blue-green-red bytes with up to four taps, one pixel per step: a 16-byte load holds
// the pixel's taps, a byte shuffle puts each channel's taps side by side as 16-bit
// lanes, and the multiply-add of pairs sums them with the weights. Every product and
// sum is the exact 32-bit integer of the plain loop, the shift is the same rounding
// and the two saturating packs clamp to 0..255 as ClampSample does, so the bytes are
// those of FilterRowFixed. The lanes stop at the first pixel whose 16 bytes would pass
// the end of the source run, and before the last (whose 4-byte store would pass the
// row), leaving them to the plain loop.
template <int Taps>
TL_LANES256 size_t FilterBgrRowTaps(const uint8_t* in, int64_t inBytes, const int64_t* starts, const int16_t* coefs,
                                    size_t n, int64_t lo, uint8_t* out) {
  constexpr int kPairs = (Taps + 1) / 2;
  __m128i shuffle[kPairs];
  for (int q = 0; q < kPairs; ++q) {
    alignas(16) int8_t lanes[16];
    for (int c = 0; c < 3; ++c)
      for (int h = 0; h < 2; ++h) {
        lanes[(2 * c + h) * 2] = int8_t((2 * q + h) * 3 + c);
        lanes[(2 * c + h) * 2 + 1] = -128;  // high byte zero
      }
    for (int i = 12; i < 16; ++i) lanes[i] = -128;
    shuffle[q] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
  }
  const __m128i half = _mm_set1_epi32(kWeightOne >> 1);
  size_t d = 0;
  for (; d + 1 < n; ++d) {
    const int64_t offset = (starts[d] - lo) * 3;
    const int16_t* k = coefs + d * Taps;
    // The 4-byte store below reaches into the next pixel, which is written after it.
    if (offset + 16 > inBytes) break;
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + offset));
    __m128i acc = half;
    for (int q = 0; q < kPairs; ++q) {
      const uint32_t low = uint16_t(k[2 * q]);
      const uint32_t high = 2 * q + 1 < Taps ? uint32_t(uint16_t(k[2 * q + 1])) << 16 : 0u;
      acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_shuffle_epi8(px, shuffle[q]), _mm_set1_epi32(int32_t(low | high))));
    }
    acc = _mm_srai_epi32(acc, kWeightBits);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(acc, acc), acc);
    const int32_t v = _mm_cvtsi128_si32(bytes);
    std::memcpy(out + d * 3, &v, 4);
  }
  return d;
}

}  // namespace

// Blue-green-red: three pixels per step. Averaging the run with the run three bytes on
// gives each pixel's mean with its right neighbour; those of pixels 0, 2 and 4 are
// gathered into the low nine bytes. The 16-byte store runs past them into pixels the
// next steps write, so the last few pixels are left to the plain loop.
TL_LANES256 int64_t HalveBgrRowLanes(const uint8_t* in, int64_t n, uint8_t* out) {
  const __m128i pick = _mm_setr_epi8(0, 1, 2, 6, 7, 8, 12, 13, 14, -1, -1, -1, -1, -1, -1, -1);
  int64_t d = 0;
  for (; d + 6 <= n; d += 3) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 6 * d));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 6 * d + 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * d), _mm_shuffle_epi8(_mm_avg_epu8(a, b), pick));
  }
  return d;
}

TL_LANES256 size_t FilterBgrRowLanes(const uint8_t* in, int64_t inBytes, const int64_t* starts, const int16_t* coefs,
                                     size_t n, int64_t lo, int32_t taps, uint8_t* out) {
  switch (taps) {
    case 1: return FilterBgrRowTaps<1>(in, inBytes, starts, coefs, n, lo, out);
    case 2: return FilterBgrRowTaps<2>(in, inBytes, starts, coefs, n, lo, out);
    case 3: return FilterBgrRowTaps<3>(in, inBytes, starts, coefs, n, lo, out);
    case 4: return FilterBgrRowTaps<4>(in, inBytes, starts, coefs, n, lo, out);
    default: return 0;
  }
}

}  // namespace platform::gpfilter
#endif
