// The wide forms of the 16-bit box sums (plain kernels in narrow_window_sums.cpp): the
// same additions and the same multiply-and-shift quotients, 16 or 32 lanes at a time.
#include "filters/narrow_window_sums_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

namespace narrowsums {

namespace {

// Since t never exceeds s, s - t cannot go negative, and halving it before the addition keeps the
// result within 16 bits. For n = 9, Low is 50973 and Shift 3: s = 2295 gives t = 1785, then 1785 +
// 255 = 2040, and 2040 >> 3 = 255.
TL_LANES256 inline __m256i Quotient256(__m256i s, __m256i low, __m128i shift) {
  const __m256i t = _mm256_mulhi_epu16(s, low);
  return _mm256_srl_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(_mm256_sub_epi16(s, t), 1)), shift);
}
TL_LANES512 inline __m512i Quotient512(__m512i s, __m512i low, __m128i shift) {
  const __m512i t = _mm512_mulhi_epu16(s, low);
  return _mm512_srl_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(_mm512_sub_epi16(s, t), 1)), shift);
}

}  // namespace

// Lanes wrap modulo 2^16, so an intermediate overflow does no harm as long as the final column sum
// fits.
TL_LANES256 void StepColumnSums256(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, int64_t begin,
                                   int64_t end) {
  int64_t i = begin;
  for (; i + 16 <= end; i += 16) {
    __m256i* at = reinterpret_cast<__m256i*>(sums + i);
    const __m256i in = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(enter + i)));
    const __m256i out = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(leave + i)));
    _mm256_storeu_si256(at, _mm256_sub_epi16(_mm256_add_epi16(_mm256_loadu_si256(at), in), out));
  }
  StepColumnSumsPlain(sums, enter, leave, i, end);
}

TL_LANES512 void StepColumnSums512(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, int64_t begin,
                                   int64_t end) {
  int64_t i = begin;
  for (; i + 32 <= end; i += 32) {
    const __m512i in = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(enter + i)));
    const __m512i out = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(leave + i)));
    _mm512_storeu_si512(sums + i, _mm512_sub_epi16(_mm512_add_epi16(_mm512_loadu_si512(sums + i), in), out));
  }
  // Fewer than 32 lanes remain: of 60, one step here takes 32, one 256-bit step 16, and the plain
  // loop the last 12.
  StepColumnSums256(sums, enter, leave, i, end);
}

TL_LANES256 void WindowMeans256(const uint16_t* centre, int64_t begin, int64_t end, int32_t bpp, int32_t r,
                                const Divider& by, uint8_t* out) {
  // The cast only changes the sign type: the bits stay, and the unsigned high multiply reads them
  // as 0 .. 65535.
  const __m256i low = _mm256_set1_epi16(int16_t(by.Low));
  const __m128i shift = _mm_cvtsi32_si128(by.Shift);
  int64_t i = begin;
  // Each step makes 32 output bytes from two halves of 16 sums, so a rest below 32 goes to the
  // plain form even if 16 lanes would fit.
  for (; i + 32 <= end; i += 32) {
    __m256i q[2];
    for (int h = 0; h < 2; ++h) {
      // p points at the leftmost column of the window, so d runs from 0 to 2r here instead of -r
      // to r.
      const uint16_t* p = centre + i + 16 * h - int64_t(r) * bpp;
      __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      for (int32_t d = 1; d <= 2 * r; ++d)
        s = _mm256_add_epi16(s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + int64_t(d) * bpp)));
      q[h] = Quotient256(s, low, shift);
    }
    // The quotients are bytes: packing keeps them, the permutation restores their order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(q[0], q[1]), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
  }
  WindowMeansPlain(centre, i, end, bpp, r, by, out);
}

TL_LANES512 void WindowMeans512(const uint16_t* centre, int64_t begin, int64_t end, int32_t bpp, int32_t r,
                                const Divider& by, uint8_t* out) {
  const __m512i low = _mm512_set1_epi16(int16_t(by.Low));
  const __m128i shift = _mm_cvtsi32_si128(by.Shift);
  int64_t i = begin;
  for (; i + 32 <= end; i += 32) {
    const uint16_t* p = centre + i - int64_t(r) * bpp;
    __m512i s = _mm512_loadu_si512(p);
    for (int32_t d = 1; d <= 2 * r; ++d) s = _mm512_add_epi16(s, _mm512_loadu_si512(p + int64_t(d) * bpp));
    // Narrowing keeps the low byte of each lane in lane order, so no permutation follows; nothing
    // is lost because a mean of bytes is at most 255.
    const __m256i bytes = _mm512_maskz_cvtepi16_epi8(~__mmask32(0), Quotient512(s, low, shift));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
  }
  // The 256-bit form also steps by 32, so the rest passes straight through it to the plain loop.
  WindowMeans256(centre, i, end, bpp, r, by, out);
}

}  // namespace narrowsums
#endif
