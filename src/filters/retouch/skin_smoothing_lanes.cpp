// The 256-bit form of the skin smoothing's direct rank count: the bytes of
// DirectRankByte (skin_smoothing.cpp) over the columns whose windows lie inside the
// image across, 32 at a time.
#include "filters/retouch/skin_smoothing_lanes.h"

#ifdef TL_HAVE_LANES
#include <algorithm>

#include "filters/wide_lanes.h"

namespace {

using skinsmooth::kBias;

// Eight lifted values as 32-bit lanes from eight values and their counts.
TL_LANES256 inline __m256i RankLiftEight(__m128i values, __m128i counts, __m256 n) {
  const __m256i v = _mm256_cvtepu8_epi32(values), cum = _mm256_cvtepu8_epi32(counts);
  // v x cum stays below 2^16 and n below 256: the single-precision quotient is never
  // within rounding of the next whole number, so truncating it is the integer division.
  const __m256i m = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi32(v, cum)), n));
  return _mm256_add_epi32(v, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(v, m), _mm256_set1_epi32(26)), 9));
}

TL_LANES256 inline __m256i LoadThirtyTwo(const uint8_t* q) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
}

// The counts of window values up to each of the 32 values at `at` (biased), over the
// rows [y0, y1] and 2r + 1 columns `step` bytes apart centred on them. Two running
// counts take alternate columns, so the additions do not wait on one another.
TL_LANES256 inline __m256i WindowCounts(const uint8_t* biased, int64_t stride, int64_t at, int32_t y, int32_t y0,
                                        int32_t y1, ptrdiff_t step, int32_t r) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(biased + int64_t(y) * stride + at));
  // Counting values below v + 1 counts those up to v; at 255 the sum saturates and
  // misses its equals, but a 255 stays 255 whatever its count.
  const __m256i above = _mm256_adds_epi8(v, _mm256_set1_epi8(1));
  __m256i even = _mm256_setzero_si256(), odd = _mm256_setzero_si256();
  for (int32_t wy = y0; wy <= y1; ++wy) {
    const uint8_t* q = biased + int64_t(wy) * stride + at - ptrdiff_t(r) * step;
    int32_t k = 0;
    for (; k + 1 <= 2 * r; k += 2, q += 2 * step) {
      even = _mm256_sub_epi8(even, _mm256_cmpgt_epi8(above, LoadThirtyTwo(q)));
      odd = _mm256_sub_epi8(odd, _mm256_cmpgt_epi8(above, LoadThirtyTwo(q + step)));
    }
    even = _mm256_sub_epi8(even, _mm256_cmpgt_epi8(above, LoadThirtyTwo(q)));  // the last of 2r + 1
  }
  return _mm256_add_epi8(even, odd);
}

// The 32 lifted bytes of the values at `at` with their counts; alpha bytes where `alpha` says.
TL_LANES256 inline void StoreRankLifts(uint8_t* out, const uint8_t* biased, int64_t at, __m256i cum, __m256 n,
                                       __m256i alpha) {
  const __m256i values = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(biased + at)),
                                          _mm256_set1_epi8(char(kBias)));
  const __m128i vLow = _mm256_castsi256_si128(values), vHigh = _mm256_extracti128_si256(values, 1);
  const __m128i cLow = _mm256_castsi256_si128(cum), cHigh = _mm256_extracti128_si256(cum, 1);
  const __m256i g0 = RankLiftEight(vLow, cLow, n),
                g1 = RankLiftEight(_mm_srli_si128(vLow, 8), _mm_srli_si128(cLow, 8), n);
  const __m256i g2 = RankLiftEight(vHigh, cHigh, n);
  const __m256i g3 = RankLiftEight(_mm_srli_si128(vHigh, 8), _mm_srli_si128(cHigh, 8), n);
  // The packs saturate at 255, the limit of the lift; the permute restores the order.
  const __m256i packed =
      _mm256_permutevar8x32_epi32(_mm256_packus_epi16(_mm256_packs_epi32(g0, g1), _mm256_packs_epi32(g2, g3)),
                                  _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(packed, values, alpha));
}

}  // namespace

// The bytes [from, to) of row y, whose columns' windows lie inside the image across,
// 32 at a time (two such runs side by side while they last); returns where it stopped.
// Alpha bytes of 4-byte pixels are kept.
TL_LANES256 int64_t skinsmooth::DirectRankRowWide(const uint8_t* biased, uint8_t* dst, int64_t stride, int32_t h,
                                                  int32_t y, int32_t bpp, int32_t r, int64_t from, int64_t to) {
  const int32_t y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
  const __m256 n = _mm256_set1_ps(float((y1 - y0 + 1) * (2 * r + 1)));
  // Byte 3 of every 4-byte pixel; a run starts on a pixel, and 32 is a whole number of them.
  const __m256i alpha = bpp == 4 ? _mm256_set1_epi32(int32_t(0xFF000000u)) : _mm256_setzero_si256();
  const ptrdiff_t step = bpp;
  const int64_t row = int64_t(y) * stride;
  int64_t j = from;
  for (; j + 64 <= to; j += 64) {
    const __m256i first = WindowCounts(biased, stride, j, y, y0, y1, step, r);
    const __m256i second = WindowCounts(biased, stride, j + 32, y, y0, y1, step, r);
    StoreRankLifts(dst + row + j, biased, row + j, first, n, alpha);
    StoreRankLifts(dst + row + j + 32, biased, row + j + 32, second, n, alpha);
  }
  for (; j + 32 <= to; j += 32)
    StoreRankLifts(dst + row + j, biased, row + j, WindowCounts(biased, stride, j, y, y0, y1, step, r), n, alpha);
  return j;
}
#endif
