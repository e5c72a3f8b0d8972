// Shadows and highlights of colour pixels eight at a time, each as ColourPixel (the plain
// form, shadow_highlight.cpp) gives it: the factors of FactorsOf and the steps of each
// channel with the same operations in the same order, in four or eight double lanes.
#include "adjust/shadow_highlight_lanes.h"

#include <cstring>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>
#endif

namespace shadowhighlight {

#ifdef TL_HAVE_LANES
namespace {

constexpr int32_t kStep = 8;

// Equal colour weights of 100 make every pixel's weight 1: 100 x the sum S of the offset
// means over 300 x its truncated third k is S / 3k, at least 1 and below 2 for k >= 1.
inline bool NeutralWeights(const Params& p) {
  return p.WeightRed == 100 && p.WeightGreen == 100 && p.WeightBlue == 100;
}

// The three channels of eight pixels as 32-bit lanes; 3 or 4 bytes a pixel, read no
// further than the eighth pixel's last channel.
TL_LANES256 inline void LoadChannels(const uint8_t* p, int32_t bpp, __m256i ch[3]) {
  if (bpp == 4) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i low = _mm256_set1_epi32(0xff);
    ch[0] = _mm256_and_si256(v, low);
    ch[1] = _mm256_and_si256(_mm256_srli_epi32(v, 8), low);
    ch[2] = _mm256_srli_epi32(_mm256_slli_epi32(v, 8), 24);
    return;
  }
  // Pixels 0..3 from bytes 0..11 and pixels 4..7 from bytes 12..23 (the upper half
  // starts at byte 8).
  const __m256i v = _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), 1);
  for (int c = 0; c < 3; ++c) {
    const int8_t k = int8_t(c), z = -1;
    const __m256i pick = _mm256_setr_epi8(k, z, z, z, k + 3, z, z, z, k + 6, z, z, z, k + 9, z, z, z,  //
                                          k + 4, z, z, z, k + 7, z, z, z, k + 10, z, z, z, k + 13, z, z, z);
    ch[c] = _mm256_shuffle_epi8(v, pick);
  }
}

// Eight results (bytes in 32-bit lanes) to 3 or 4 bytes a pixel; the fourth byte of a
// pixel of four is left 0 (the caller keeps its own alpha).
TL_LANES256 inline void StoreChannels(uint8_t* out, int32_t bpp, const __m256i r[3]) {
  const __m256i packed =
      _mm256_or_si256(r[0], _mm256_or_si256(_mm256_slli_epi32(r[1], 8), _mm256_slli_epi32(r[2], 16)));
  if (bpp == 4) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
    return;
  }
  const __m256i pick = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                        0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i tight = _mm256_shuffle_epi8(packed, pick);
  const __m128i high = _mm256_extracti128_si256(tight, 1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(tight));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), high);
  const int32_t last = _mm_cvtsi128_si32(_mm_srli_si128(high, 8));
  std::memcpy(out + 20, &last, 4);
}

// x / 3 for 0 <= x < 2^17.
TL_LANES256 inline __m256i Third(__m256i x) {
  return _mm256_srli_epi32(_mm256_mullo_epi32(x, _mm256_set1_epi32(43691)), 17);
}

// The integer parts of FactorsOf for eight pixels.
struct Ints {
  __m256i o[3];         // offset values
  __m256i avg, bAvg;    // their average, and the average of the offset means
  __m256i b[3];         // offset means
  __m256i q;            // 4l, the index of the coefficients
};

TL_LANES256 inline Ints IntsOf(const uint8_t* pix, const uint8_t* mean, int32_t bpp) {
  Ints v;
  const __m256i one = _mm256_set1_epi32(1);
  LoadChannels(pix, bpp, v.o);
  LoadChannels(mean, 3, v.b);
  for (int c = 0; c < 3; ++c) v.o[c] = _mm256_add_epi32(v.o[c], one), v.b[c] = _mm256_add_epi32(v.b[c], one);
  v.avg = Third(_mm256_add_epi32(_mm256_add_epi32(v.o[0], v.o[1]), v.o[2]));
  v.bAvg = Third(_mm256_add_epi32(_mm256_add_epi32(v.b[0], v.b[1]), v.b[2]));
  v.q = _mm256_add_epi32(v.avg, _mm256_mullo_epi32(v.bAvg, _mm256_set1_epi32(3)));
  return v;
}

TL_LANES256 inline __m128i Half(__m256i x, int half) {
  return half == 0 ? _mm256_castsi256_si128(x) : _mm256_extracti128_si256(x, 1);
}

// table[index] in each lane.
TL_LANES256 inline __m256d Gather(const double* table, __m128i index) {
  const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), table, index, all, 8);
}

// The four factors of Params::WeightOneFactors of four pixels, a lane each: four rows
// of four read whole and turned into four columns.
TL_LANES256 inline void WeightOneFactors4(const Params& p, __m128i q, __m256d& kS, __m256d& kH, __m256d& m,
                                          __m256d& highLift) {
  alignas(16) int32_t at[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(at), q);
  const double* t = p.WeightOneFactors.data();
  const __m256d r0 = _mm256_loadu_pd(t + size_t(at[0]) * 4), r1 = _mm256_loadu_pd(t + size_t(at[1]) * 4);
  const __m256d r2 = _mm256_loadu_pd(t + size_t(at[2]) * 4), r3 = _mm256_loadu_pd(t + size_t(at[3]) * 4);
  // lo01 = a0 a1 c0 c1, hi01 = b0 b1 d0 d1, and the same of rows 2 and 3.
  const __m256d lo01 = _mm256_unpacklo_pd(r0, r1), hi01 = _mm256_unpackhi_pd(r0, r1);
  const __m256d lo23 = _mm256_unpacklo_pd(r2, r3), hi23 = _mm256_unpackhi_pd(r2, r3);
  kS = _mm256_permute2f128_pd(lo01, lo23, 0x20);
  m = _mm256_permute2f128_pd(lo01, lo23, 0x31);
  kH = _mm256_permute2f128_pd(hi01, hi23, 0x20);
  highLift = _mm256_permute2f128_pd(hi01, hi23, 0x31);
}

// Four pixels (the lower or upper half of v) in 256-bit double lanes.
TL_LANES256 inline void Steps4(const Params& p, const Ints& v, int half, __m128i res[3]) {
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1), top = _mm256_set1_pd(256);
  const __m256d hundred = _mm256_set1_pd(100);
  const __m128i avgI = Half(v.avg, half), bAvgI = Half(v.bAvg, half), qI = Half(v.q, half);
  const bool lift = p.ShadowAmount > 0;
  const __m256d dark = _mm256_cvtepi32_pd(_mm_sub_epi32(_mm_set1_epi32(255), avgI));
  __m256d kS, kH, kSW, kHW, highLift, m;
  if (NeutralWeights(p)) {
    // The weight is 1 for every mean: the lifts are the tables' for that weight.
    WeightOneFactors4(p, qI, kS, kH, m, highLift);
    if (!lift) m = one;
    kSW = kS, kHW = kH;
  } else {
    kS = Gather(p.ShadowK.data(), qI);
    kH = Gather(p.HighLightK.data(), qI);
    // The colour weight: the integer sum over 300 b, truncated as TruncatedQuotient does it
    // (every value here is a whole number well inside a double's exact range).
    const __m256d n = _mm256_add_pd(
        _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(double(p.WeightRed)), _mm256_cvtepi32_pd(Half(v.b[2], half))),
                      _mm256_mul_pd(_mm256_set1_pd(double(p.WeightGreen)), _mm256_cvtepi32_pd(Half(v.b[1], half)))),
        _mm256_mul_pd(_mm256_set1_pd(double(p.WeightBlue)), _mm256_cvtepi32_pd(Half(v.b[0], half))));
    const __m256d d = _mm256_mul_pd(_mm256_cvtepi32_pd(bAvgI), _mm256_set1_pd(300));
    const __m256d inverse = Gather(WeightInverses().data(), bAvgI);
    const __m256d t = _mm256_round_pd(_mm256_mul_pd(n, inverse), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d r = _mm256_sub_pd(n, _mm256_mul_pd(t, d));
    const __m256d negative = _mm256_cmp_pd(n, zero, _CMP_LT_OQ);
    const __m256d down = _mm256_blendv_pd(_mm256_cmp_pd(r, zero, _CMP_LT_OQ),
                                          _mm256_cmp_pd(r, _mm256_sub_pd(zero, d), _CMP_LE_OQ), negative);
    const __m256d up =
        _mm256_blendv_pd(_mm256_cmp_pd(r, d, _CMP_GE_OQ), _mm256_cmp_pd(r, zero, _CMP_GT_OQ), negative);
    // + 0 makes a truncated -0 the 0 that the integer gives.
    const __m256d w = _mm256_add_pd(
        _mm256_add_pd(_mm256_sub_pd(t, _mm256_and_pd(down, one)), _mm256_and_pd(up, one)), zero);
    kHW = _mm256_mul_pd(kH, w);
    highLift = _mm256_add_pd(_mm256_div_pd(_mm256_mul_pd(kHW, _mm256_set1_pd(p.HighLightAmount)), hundred), one);
    kSW = _mm256_mul_pd(kS, w);
    m = lift ? _mm256_add_pd(_mm256_div_pd(_mm256_mul_pd(kSW, _mm256_set1_pd(p.ShadowAmount)), hundred), one) : one;
  }
  const __m256d hl = _mm256_sub_pd(_mm256_mul_pd(highLift, dark), dark);

  const __m256d shadowShare = _mm256_set1_pd(p.ShadowSatShare), highShare = _mm256_set1_pd(p.HighLightSatShare);
  const __m256d kRound = _mm256_set1_pd(6755399441055744.0);
  const __m256d a = _mm256_cvtepi32_pd(avgI);
  // The highlight step changes nothing without a lift and a share.
  const __m256d keep = _mm256_and_pd(
      _mm256_cmp_pd(hl, zero, _CMP_EQ_OQ),
      _mm256_or_pd(_mm256_cmp_pd(highShare, zero, _CMP_EQ_OQ), _mm256_cmp_pd(kHW, zero, _CMP_EQ_OQ)));
  const __m256d shadowFactor = _mm256_mul_pd(kSW, shadowShare);
  const __m256d sum = _mm256_add_pd(a, hl);
  for (int c = 0; c < 3; ++c) {
    const __m128i oI = Half(v.o[c], half);
    const __m256d oc = _mm256_cvtepi32_pd(oI);
    const __m256d diff = _mm256_cvtepi32_pd(_mm_sub_epi32(oI, avgI));
    const __m256d s = lift ? _mm256_add_pd(oc, _mm256_mul_pd(_mm256_sub_pd(m, one),
                                                             _mm256_add_pd(a, _mm256_mul_pd(shadowShare, diff))))
                           : _mm256_add_pd(oc, _mm256_mul_pd(shadowFactor, diff));
    const __m256d q = _mm256_sub_pd(a, _mm256_mul_pd(_mm256_mul_pd(_mm256_sub_pd(a, s), highShare), kHW));
    const __m256d g = _mm256_sub_pd(one, _mm256_div_pd(_mm256_sub_pd(sum, q), q));
    const __m256d value = _mm256_blendv_pd(_mm256_mul_pd(s, g), s, keep);
    // Rounded to even and taken back by one inside 0..256; 256 or more gives 255, and
    // below 0 (or not a number) 0.
    const __m256d inside =
        _mm256_and_pd(_mm256_cmp_pd(value, zero, _CMP_GE_OQ), _mm256_cmp_pd(value, top, _CMP_LT_OQ));
    const __m256d rounded = _mm256_sub_pd(_mm256_add_pd(value, kRound), kRound);
    const __m128i b = _mm_sub_epi32(_mm256_cvttpd_epi32(_mm256_and_pd(inside, rounded)), _mm_set1_epi32(1));
    const __m128i byte = _mm_min_epi32(_mm_max_epi32(b, _mm_setzero_si128()), _mm_set1_epi32(255));
    const __m128i above = _mm256_cvttpd_epi32(_mm256_and_pd(_mm256_cmp_pd(value, top, _CMP_GE_OQ), one));
    res[c] = _mm_or_si128(byte, _mm_and_si128(_mm_cmpeq_epi32(above, _mm_set1_epi32(1)), _mm_set1_epi32(255)));
  }
}

TL_LANES256 void ColourLanes256(const Params& p, const uint8_t* row, const uint8_t* mean, uint8_t* out,
                                int32_t n, int32_t bpp) {
  for (int32_t i = 0; i + kStep <= n; i += kStep) {
    const Ints v = IntsOf(row + size_t(i) * size_t(bpp), mean + size_t(i) * 3, bpp);
    __m128i low[3], high[3];
    Steps4(p, v, 0, low);
    Steps4(p, v, 1, high);
    __m256i r[3];
    for (int c = 0; c < 3; ++c) r[c] = _mm256_inserti128_si256(_mm256_castsi128_si256(low[c]), high[c], 1);
    StoreChannels(out + size_t(i) * size_t(bpp), bpp, r);
  }
}

// Every lane of eight (the masked forms leave nothing undefined).
constexpr __mmask8 kAll = 0xff;

// Rows a and b of four doubles of t, in the lower and upper half.
TL_LANES512 inline __m512d TwoRows(const double* t, int32_t a, int32_t b) {
  const __m512d low = _mm512_maskz_broadcast_f64x4(0x0f, _mm256_loadu_pd(t + size_t(a) * 4));
  return _mm512_mask_broadcast_f64x4(low, 0xf0, _mm256_loadu_pd(t + size_t(b) * 4));
}

// WeightOneFactors4 for eight pixels: rows i and i + 4 side by side in one register, then
// the columns picked from the pairs.
TL_LANES512 inline void WeightOneFactors8(const Params& p, __m256i q, __m512d& kS, __m512d& kH, __m512d& m,
                                          __m512d& highLift) {
  alignas(32) int32_t at[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), q);
  const double* t = p.WeightOneFactors.data();
  const __m512d z0 = TwoRows(t, at[0], at[4]), z1 = TwoRows(t, at[1], at[5]);
  const __m512d z2 = TwoRows(t, at[2], at[6]), z3 = TwoRows(t, at[3], at[7]);
  // lo01 = a0 a1 c0 c1 a4 a5 c4 c5, hi01 = b0 b1 d0 d1 b4 b5 d4 d5; rows 2, 3 alike.
  const __m512d lo01 = _mm512_maskz_unpacklo_pd(kAll, z0, z1), hi01 = _mm512_maskz_unpackhi_pd(kAll, z0, z1);
  const __m512d lo23 = _mm512_maskz_unpacklo_pd(kAll, z2, z3), hi23 = _mm512_maskz_unpackhi_pd(kAll, z2, z3);
  const __m512i first = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
  const __m512i second = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
  kS = _mm512_permutex2var_pd(lo01, first, lo23);
  m = _mm512_permutex2var_pd(lo01, second, lo23);
  kH = _mm512_permutex2var_pd(hi01, first, hi23);
  highLift = _mm512_permutex2var_pd(hi01, second, hi23);
}

// The same steps as Steps4, eight pixels in 512-bit double lanes.
TL_LANES512 void ColourLanes512(const Params& p, const uint8_t* row, const uint8_t* mean, uint8_t* out,
                                int32_t n, int32_t bpp) {
  const __m512d zero = _mm512_setzero_pd(), one = _mm512_set1_pd(1), top = _mm512_set1_pd(256);
  const __m512d hundred = _mm512_set1_pd(100), three = _mm512_set1_pd(300);
  const __m512d weightRed = _mm512_set1_pd(double(p.WeightRed)), weightGreen = _mm512_set1_pd(double(p.WeightGreen));
  const __m512d weightBlue = _mm512_set1_pd(double(p.WeightBlue));
  const __m512d highAmount = _mm512_set1_pd(p.HighLightAmount), shadowAmount = _mm512_set1_pd(p.ShadowAmount);
  const __m512d shadowShare = _mm512_set1_pd(p.ShadowSatShare), highShare = _mm512_set1_pd(p.HighLightSatShare);
  const __m512d kRound = _mm512_set1_pd(6755399441055744.0);
  const bool lift = p.ShadowAmount > 0, neutral = NeutralWeights(p);
  const __mmask8 noShare = p.HighLightSatShare == 0 ? 0xff : 0;
  const double* inverses = WeightInverses().data();
  for (int32_t i = 0; i + kStep <= n; i += kStep) {
    const Ints v = IntsOf(row + size_t(i) * size_t(bpp), mean + size_t(i) * 3, bpp);
    const __m512d dark = _mm512_maskz_cvtepi32_pd(kAll, _mm256_sub_epi32(_mm256_set1_epi32(255), v.avg));
    __m512d kS, kH, kSW, kHW, highLift, m;
    if (neutral) {
      // The weight is 1 for every mean: the lifts are the tables' for that weight.
      WeightOneFactors8(p, v.q, kS, kH, m, highLift);
      if (!lift) m = one;
      kSW = kS, kHW = kH;
    } else {
      kS = _mm512_mask_i32gather_pd(zero, kAll, v.q, p.ShadowK.data(), 8);
      kH = _mm512_mask_i32gather_pd(zero, kAll, v.q, p.HighLightK.data(), 8);
      const __m512d n8 = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(weightRed, _mm512_maskz_cvtepi32_pd(kAll, v.b[2])),
                                                     _mm512_mul_pd(weightGreen, _mm512_maskz_cvtepi32_pd(kAll, v.b[1]))),
                                       _mm512_mul_pd(weightBlue, _mm512_maskz_cvtepi32_pd(kAll, v.b[0])));
      const __m512d d = _mm512_mul_pd(_mm512_maskz_cvtepi32_pd(kAll, v.bAvg), three);
      const __m512d inverse = _mm512_mask_i32gather_pd(zero, kAll, v.bAvg, inverses, 8);
      const __m512d t =
          _mm512_maskz_roundscale_pd(kAll, _mm512_mul_pd(n8, inverse), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
      const __m512d r = _mm512_sub_pd(n8, _mm512_mul_pd(t, d));
      const __mmask8 negative = _mm512_cmp_pd_mask(n8, zero, _CMP_LT_OQ);
      const __mmask8 down = (~negative & _mm512_cmp_pd_mask(r, zero, _CMP_LT_OQ)) |
                            (negative & _mm512_cmp_pd_mask(r, _mm512_sub_pd(zero, d), _CMP_LE_OQ));
      const __mmask8 up = (~negative & _mm512_cmp_pd_mask(r, d, _CMP_GE_OQ)) |
                          (negative & _mm512_cmp_pd_mask(r, zero, _CMP_GT_OQ));
      const __m512d w = _mm512_add_pd(
          _mm512_add_pd(_mm512_sub_pd(t, _mm512_maskz_mov_pd(down, one)), _mm512_maskz_mov_pd(up, one)), zero);
      kHW = _mm512_mul_pd(kH, w);
      highLift = _mm512_add_pd(_mm512_div_pd(_mm512_mul_pd(kHW, highAmount), hundred), one);
      kSW = _mm512_mul_pd(kS, w);
      m = lift ? _mm512_add_pd(_mm512_div_pd(_mm512_mul_pd(kSW, shadowAmount), hundred), one) : one;
    }
    const __m512d hl = _mm512_sub_pd(_mm512_mul_pd(highLift, dark), dark);

    const __m512d a = _mm512_maskz_cvtepi32_pd(kAll, v.avg);
    const __mmask8 keep =
        _mm512_cmp_pd_mask(hl, zero, _CMP_EQ_OQ) & (noShare | _mm512_cmp_pd_mask(kHW, zero, _CMP_EQ_OQ));
    const __m512d shadowFactor = _mm512_mul_pd(kSW, shadowShare);
    const __m512d sum = _mm512_add_pd(a, hl);
    __m256i res[3];
    for (int c = 0; c < 3; ++c) {
      const __m512d oc = _mm512_maskz_cvtepi32_pd(kAll, v.o[c]);
      const __m512d diff = _mm512_maskz_cvtepi32_pd(kAll, _mm256_sub_epi32(v.o[c], v.avg));
      const __m512d s = lift ? _mm512_add_pd(oc, _mm512_mul_pd(_mm512_sub_pd(m, one),
                                                               _mm512_add_pd(a, _mm512_mul_pd(shadowShare, diff))))
                             : _mm512_add_pd(oc, _mm512_mul_pd(shadowFactor, diff));
      const __m512d q = _mm512_sub_pd(a, _mm512_mul_pd(_mm512_mul_pd(_mm512_sub_pd(a, s), highShare), kHW));
      const __m512d g = _mm512_sub_pd(one, _mm512_div_pd(_mm512_sub_pd(sum, q), q));
      const __m512d value = _mm512_mask_mov_pd(_mm512_mul_pd(s, g), keep, s);
      const __mmask8 inside =
          _mm512_cmp_pd_mask(value, zero, _CMP_GE_OQ) & _mm512_cmp_pd_mask(value, top, _CMP_LT_OQ);
      const __m512d rounded = _mm512_maskz_mov_pd(inside, _mm512_sub_pd(_mm512_add_pd(value, kRound), kRound));
      const __m256i b = _mm256_sub_epi32(_mm512_maskz_cvttpd_epi32(kAll, rounded), _mm256_set1_epi32(1));
      const __m256i byte = _mm256_min_epi32(_mm256_max_epi32(b, _mm256_setzero_si256()), _mm256_set1_epi32(255));
      res[c] = _mm256_mask_mov_epi32(byte, _mm512_cmp_pd_mask(value, top, _CMP_GE_OQ), _mm256_set1_epi32(255));
    }
    StoreChannels(out + size_t(i) * size_t(bpp), bpp, res);
  }
}

// The weight sums are exact in doubles for weights of 32 bits.
bool WeightsFit(const Params& p) {
  const auto fits = [](int64_t w) { return w >= INT32_MIN && w <= INT32_MAX; };
  return fits(p.WeightRed) && fits(p.WeightGreen) && fits(p.WeightBlue);
}

template <void (*kLanes)(const Params&, const uint8_t*, const uint8_t*, uint8_t*, int32_t, int32_t)>
int32_t ColourFrontOf(const Params& p, const uint8_t* row, const uint8_t* mean, uint8_t* out, int32_t n, int32_t bpp) {
  if (!WeightsFit(p)) return 0;
  kLanes(p, row, mean, out, n, bpp);
  return n / kStep * kStep;
}

}  // namespace
#endif

ColourForms ColourFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx512) return {ColourFrontOf<ColourLanes512>};
  if (level >= Simd::kAvx2) return {ColourFrontOf<ColourLanes256>};
#endif
  (void)level;
  return {};
}

}  // namespace shadowhighlight
