// The triangular plane blur's steps in the 256-bit lanes: each gives the bytes and sums
// of the plain steps beside its call in tent_plane_blur.cpp (the column step of
// ColumnSums::Step, the window start of the ColumnSums constructor, MiddleSteps and
// TentOne).
#include "filters/blur/tent_plane_blur_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

namespace Utility {

namespace {

// Inclusive running sums of eight 32-bit lanes.
TL_LANES256 inline __m256i RunningSums(__m256i x) {
  x = _mm256_add_epi32(x, _mm256_slli_si256(x, 4));
  x = _mm256_add_epi32(x, _mm256_slli_si256(x, 8));
  // The low half's total carried into the high half.
  const __m256i low = _mm256_shuffle_epi32(x, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm256_add_epi32(x, _mm256_permute2x128_si256(low, low, 0x08));
}

// Eight bytes as 32-bit lanes.
TL_LANES256 inline __m256i Widened(const uint8_t* p) {
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// The eight quotients of the totals (each in 0 .. 2^31) by the exact multiply and
// shift, even lanes and odd ones, stored as eight bytes.
TL_LANES256 inline void StoreQuotients(uint8_t* dst, __m256i totals, __m256i multiplier, __m128i shift) {
  const __m256i even = _mm256_srl_epi64(_mm256_mul_epu32(totals, multiplier), shift);
  const __m256i odd = _mm256_srl_epi64(_mm256_mul_epu32(_mm256_srli_epi64(totals, 32), multiplier), shift);
  const __m256i q = _mm256_or_si256(even, _mm256_slli_epi64(odd, 32));
  const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(q, q), q);
  const __m256i gather = _mm256_setr_epi32(0, 4, 0, 4, 0, 4, 0, 4);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(packed, gather)));
}

}  // namespace

// One row step of the columns x = 0, 8, ... eight at a time while eight remain; returns
// where the plain steps go on.
TL_LANES256 int32_t ColumnLanes(const uint8_t* ahead, const uint8_t* behind, const uint8_t* here, uint8_t* out,
                                int32_t* total, int32_t* slope, int32_t width, const ExactDivider& div) {
  const __m256i multiplier = _mm256_set1_epi64x(int64_t(div.Multiplier()));
  const __m128i shift = _mm_cvtsi32_si128(div.Shift());
  int32_t x = 0;
  for (; x + 8 <= width; x += 8) {
    __m256i* t = reinterpret_cast<__m256i*>(total + x);
    __m256i* s = reinterpret_cast<__m256i*>(slope + x);
    const __m256i sum = _mm256_add_epi32(_mm256_loadu_si256(t), _mm256_loadu_si256(s));
    _mm256_storeu_si256(t, sum);
    StoreQuotients(out + x, sum, multiplier, shift);
    const __m256i h = Widened(here + x);
    _mm256_storeu_si256(s, _mm256_add_epi32(_mm256_loadu_si256(s),
                                            _mm256_sub_epi32(_mm256_add_epi32(Widened(ahead + x), Widened(behind + x)),
                                                             _mm256_add_epi32(h, h))));
  }
  return x;
}

// Row steps i = 0, 8, ... of `count` eight at a time, src[i] the sample of step i and
// dst[i] its result, from the running total and slope before step 0; returns where the
// plain steps go on. With d(i) the slope's change at step i, the slope before step i is
// slope(-1) + the running sum of d before i, and the total after it total(-1) + the
// running sum of those slopes: the same integers as the steps one by one (the lanes
// wrap as the 32-bit sums would, and every total lies in 0 .. 2^31).
TL_LANES256 int64_t MiddleLanes(const uint8_t* src, uint8_t* dst, int64_t count, int64_t r, int32_t& total,
                                int32_t& slope, const ExactDivider& div) {
  const __m256i last = _mm256_set1_epi32(7);
  const __m256i multiplier = _mm256_set1_epi64x(int64_t(div.Multiplier()));
  const __m128i shift = _mm_cvtsi32_si128(div.Shift());
  __m256i t = _mm256_set1_epi32(total), s = _mm256_set1_epi32(slope);
  int64_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i here = Widened(src + i);
    const __m256i d = _mm256_sub_epi32(_mm256_add_epi32(Widened(src + i + r + 1), Widened(src + i - r - 1)),
                                       _mm256_add_epi32(here, here));
    const __m256i p = RunningSums(d);  // slope after step i + k less the slope before step i
    const __m256i before = _mm256_sub_epi32(p, d);  // the same before step i + k
    const __m256i totals = _mm256_add_epi32(t, RunningSums(_mm256_add_epi32(s, before)));
    StoreQuotients(dst + i, totals, multiplier, shift);
    t = _mm256_permutevar8x32_epi32(totals, last);
    s = _mm256_add_epi32(s, _mm256_permutevar8x32_epi32(p, last));
  }
  total = _mm256_cvtsi256_si32(t);
  slope = _mm256_cvtsi256_si32(s);
  return i;
}

// The running totals and slopes of columns x = 0, 8, ... eight at a time while eight
// remain, at position p, with adds alone: rows[k] is row p - k for k = 0 .. R and row p +
// k - R for k = R + 1 .. 2R + 1. The rows p .. p - R run into a sum that the total takes
// after each, so row p - k counts R + 1 - k times; rows p + 1 .. p + R likewise count R
// .. 1 times. The slope is the second sum with row p + R + 1 less the first.
TL_LANES256 int32_t WindowStartLanes(const uint8_t* const* rows, int64_t r, int32_t width, int32_t* total,
                                     int32_t* slope) {
  int32_t x = 0;
  for (; x + 8 <= width; x += 8) {
    __m256i rise = _mm256_setzero_si256(), fall = _mm256_setzero_si256(), t = _mm256_setzero_si256();
    for (int64_t k = 0; k <= r; ++k) rise = _mm256_add_epi32(rise, Widened(rows[k] + x)), t = _mm256_add_epi32(t, rise);
    for (int64_t k = r + 1; k <= 2 * r; ++k)
      fall = _mm256_add_epi32(fall, Widened(rows[k] + x)), t = _mm256_add_epi32(t, fall);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(total + x), t);
    const __m256i s = _mm256_sub_epi32(_mm256_add_epi32(fall, Widened(rows[2 * r + 1] + x)), rise);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(slope + x), s);
  }
  return x;
}

TL_LANES256 int32_t TentOneLanes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out,
                                 int32_t n) {
  const __m256i zero = _mm256_setzero_si256();
  int32_t x = 0;
  for (; x + 32 <= n; x += 32) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x));
    const __m256i vc = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + x));
    auto half = [&](__m256i pa, __m256i pb, __m256i pc) TL_LANES256 {
      return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(pa, pc), _mm256_add_epi16(pb, pb)), 2);
    };
    const __m256i lo = half(_mm256_unpacklo_epi8(va, zero), _mm256_unpacklo_epi8(vb, zero), _mm256_unpacklo_epi8(vc, zero));
    const __m256i hi = half(_mm256_unpackhi_epi8(va, zero), _mm256_unpackhi_epi8(vb, zero), _mm256_unpackhi_epi8(vc, zero));
    // The unpacks and the pack both work within 128-bit halves, so the bytes come back in order.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(lo, hi));
  }
  return x;
}

}  // namespace Utility
#endif
