// The 256-bit forms of the row kernels of emboss and relief: the bytes of EmbossRow and
// ReliefRow (emboss_relief.cpp) over the columns that need no clamp, 32 a step.
#include "filters/stylize/edge_lanes.h"

#ifdef TL_HAVE_LANES
#include "filters/wide_lanes.h"

namespace {

using edgelanes::SampleOffsets;

// The weighted sample (g at[0] + f at[bpp]) >> 10 of Sample (emboss_relief.cpp) for
// sixteen bytes from at on as 16-bit lanes; `weights` holds g and f in alternate
// 16-bit lanes.
TL_LANES256 inline __m256i SampleSixteen(const uint8_t* at, ptrdiff_t bpp, __m256i weights) {
  const __m256i a = WidenSixteen(at), c = WidenSixteen(at + bpp);
  const __m256i low = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, c), weights), 10);
  const __m256i high = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, c), weights), 10);
  return _mm256_packs_epi32(low, high);
}

// Two sample weights in alternate 16-bit lanes.
TL_LANES256 inline __m256i WeightPairs(int32_t first, int32_t second) {
  return _mm256_set1_epi32(int32_t(uint32_t(uint16_t(first)) | uint32_t(second) << 16));
}

// d x amount / 100 + 127, the division truncating, for eight 32-bit lanes whose
// products fit 32 bits: the quotient of the magnitude by a multiply and a shift that
// are exact for every 32-bit numerator, then the sign put back.
TL_LANES256 inline __m256i ScaleEight(__m256i d, __m256i amount) {
  const __m256i n = _mm256_mullo_epi32(d, amount), a = _mm256_abs_epi32(n);
  const __m256i magic = _mm256_set1_epi32(int32_t(0x51EB851Fu));
  const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(a, magic), 37);
  const __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), magic), 37);
  const __m256i q = _mm256_or_si256(even, _mm256_slli_epi64(odd, 32));
  return _mm256_add_epi32(_mm256_sign_epi32(q, n), _mm256_set1_epi32(127));
}

// Sixteen emboss bytes as 16-bit lanes, before the clamp.
TL_LANES256 inline __m256i EmbossSixteen(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp,
                                         __m256i forward, __m256i backward, __m256i amount) {
  const __m256i d =
      _mm256_sub_epi16(SampleSixteen(plus + o.Forward, bpp, forward), SampleSixteen(minus + o.Backward, bpp, backward));
  const __m256i low = ScaleEight(_mm256_cvtepi16_epi32(_mm256_castsi256_si128(d)), amount);
  const __m256i high = ScaleEight(_mm256_cvtepi16_epi32(_mm256_extracti128_si256(d, 1)), amount);
  // Saturating to 16 bits keeps every value's side of 0..255; the permute restores the order.
  return _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
}

// Sixteen relief bytes as 16-bit lanes, before the clamp.
TL_LANES256 inline __m256i ReliefSixteen(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp,
                                         __m256i forward, __m256i backward) {
  const __m256i fPlus = SampleSixteen(plus + o.Forward, bpp, forward);
  const __m256i bMinus = SampleSixteen(minus + o.Backward, bpp, backward);
  const __m256i bPlus = SampleSixteen(plus + o.Backward, bpp, backward);
  const __m256i fMinus = SampleSixteen(minus + o.Forward, bpp, forward);
  return _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(fPlus, bMinus), bPlus), _mm256_slli_epi16(fMinus, 1));
}

}  // namespace

TL_LANES256 int32_t edgelanes::EmbossRowWide(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o,
                                             int32_t bpp, int32_t g, int32_t f, int32_t bytes, uint8_t* out,
                                             int32_t amount) {
  const __m256i forward = WeightPairs(g, f), backward = WeightPairs(f, g), scale = _mm256_set1_epi32(amount);
  int32_t j = 0;
  // The pack's saturation is the clamp to 0..255.
  for (; j + 32 <= bytes; j += 32)
    StoreThirtyTwo(out + j, EmbossSixteen(plus + j, minus + j, o, bpp, forward, backward, scale),
                   EmbossSixteen(plus + j + 16, minus + j + 16, o, bpp, forward, backward, scale));
  return j;
}

TL_LANES256 int32_t edgelanes::ReliefRowWide(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o,
                                             int32_t bpp, int32_t g, int32_t f, int32_t bytes, uint8_t* out) {
  const __m256i forward = WeightPairs(g, f), backward = WeightPairs(f, g);
  int32_t j = 0;
  // The pack's saturation is the clamp to 0..255.
  for (; j + 32 <= bytes; j += 32)
    StoreThirtyTwo(out + j, ReliefSixteen(plus + j, minus + j, o, bpp, forward, backward),
                   ReliefSixteen(plus + j + 16, minus + j + 16, o, bpp, forward, backward));
  return j;
}
#endif
