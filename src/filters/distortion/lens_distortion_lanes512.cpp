// The 512-bit form of lens distortion's weighed taps: WeighBlockWide (lens_distortion_
// lanes.cpp) for two places at once, the first place's channels in the lower four lanes
// and the second's in the upper four, each lane with the same products and sums in the
// same order.
#include "filters/distortion/lens_distortion_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <cstring>

namespace lensdistortion {

namespace {

// Every lane of eight (the masked forms leave nothing undefined).
constexpr __mmask8 kAll = 0xFF;

// The four pixels of a row of taps from a and from b: a's bytes in the lower 128 bits,
// b's in the upper; the reads stay within each row's four pixels.
template <int kBpp>
TL_LANES512 inline __m256i TwoRows(const uint8_t* a, const uint8_t* b) {
  if constexpr (kBpp == 4)
    return _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
  int32_t lastA, lastB;
  std::memcpy(&lastA, a + 8, 4);
  std::memcpy(&lastB, b + 8, 4);
  return _mm256_set_m128i(_mm_insert_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)), lastB, 2),
                          _mm_insert_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), lastA, 2));
}

// The channels of pixel c of both rows, as doubles (a fourth channel of 0 for kBpp 3).
template <int kBpp>
TL_LANES512 inline __m512d Column(__m256i rows, int c) {
  constexpr char z = char(0x80);
  const char k = char(c * kBpp);
  const char fourth = kBpp == 4 ? char(k + 3) : z;
  const __m256i pick = _mm256_setr_epi8(k, z, z, z, char(k + 1), z, z, z, char(k + 2), z, z, z, fourth, z, z, z,  //
                                        k, z, z, z, char(k + 1), z, z, z, char(k + 2), z, z, z, fourth, z, z, z);
  return _mm512_maskz_cvtepi32_pd(kAll, _mm256_shuffle_epi8(rows, pick));
}

// a in the lower four lanes, b in the upper four.
TL_LANES512 inline __m512d Pair(double a, double b) {
  return _mm512_mask_broadcast_f64x4(_mm512_maskz_broadcast_f64x4(0x0F, _mm256_set1_pd(a)), 0xF0, _mm256_set1_pd(b));
}

}  // namespace

template <int kBpp>
TL_LANES512 void WeighTwoBlocksWide(const uint8_t* pa, const uint8_t* pb, int64_t stride, const Place& a,
                                    const Place& b, uint8_t* outA, uint8_t* outB) {
  __m256i rows[4];
  for (int r = 0; r < 4; ++r) rows[r] = TwoRows<kBpp>(pa + r * stride, pb + r * stride);
  const __m512d wy[4] = {Pair(a.Wy[0], b.Wy[0]), Pair(a.Wy[1], b.Wy[1]), Pair(a.Wy[2], b.Wy[2]),
                         Pair(a.Wy[3], b.Wy[3])};
  __m512d v = _mm512_setzero_pd();
  for (int c = 0; c < 4; ++c) {
    __m512d q = _mm512_mul_pd(Column<kBpp>(rows[0], c), wy[0]);
    for (int r = 1; r < 4; ++r) q = _mm512_add_pd(q, _mm512_mul_pd(Column<kBpp>(rows[r], c), wy[r]));
    v = _mm512_add_pd(v, _mm512_mul_pd(q, Pair(a.Wx[c], b.Wx[c])));
  }
  // The sums stay far inside 16 bits, so the packs hold them at 0 and 255 as ClampToByte.
  const __m256i whole = _mm512_maskz_cvtpd_epi32(
      kAll, _mm512_maskz_roundscale_pd(kAll, v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
  const __m256i words = _mm256_packs_epi32(whole, whole);
  const __m256i bytes = _mm256_packus_epi16(words, words);
  const uint32_t first = uint32_t(_mm256_cvtsi256_si32(bytes));
  const uint32_t second = uint32_t(_mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1)));
  std::memcpy(outA, &first, kBpp == 4 ? 4 : 2);
  std::memcpy(outB, &second, kBpp == 4 ? 4 : 2);
  if constexpr (kBpp == 3) outA[2] = uint8_t(first >> 16), outB[2] = uint8_t(second >> 16);
}

template void WeighTwoBlocksWide<3>(const uint8_t*, const uint8_t*, int64_t, const Place&, const Place&, uint8_t*,
                                    uint8_t*);
template void WeighTwoBlocksWide<4>(const uint8_t*, const uint8_t*, int64_t, const Place&, const Place&, uint8_t*,
                                    uint8_t*);

}  // namespace lensdistortion
#endif
