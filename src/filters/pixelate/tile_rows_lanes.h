#pragma once
// The wide forms of a cubism tile's pixel rows (tile_rows.h): the plain loops' steps
// side by side, the ramp in double precision with the products and sums unfused and the
// rounding to even, the blend in 16-bit integers, so both give the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "filters/pixelate/tile_rows.h"
#include "filters/lane_math.h"
#include "filters/wide_lanes.h"

#ifdef TL_HAVE_LANES
namespace tilerows {

TL_LANES256 inline void StoreSixteen(uint8_t* q, __m256i sum) {
  const __m128i packed = _mm_packus_epi16(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(q), packed);
}

// The opacities of four pixels at columns px from their sums (the ramp as OpacityOf has it).
TL_LANES256 inline __m128i FourOpacities(__m128i sum, __m256d px, __m256d x0, __m256d gx, __m256d rowTerm) {
  __m256d f = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(px, x0), gx), rowTerm);
  f = _mm256_min_pd(_mm256_max_pd(f, _mm256_set1_pd(0.2)), _mm256_set1_pd(1.0));
  const __m256d a =
      _mm256_round_pd(_mm256_mul_pd(f, _mm256_cvtepi32_pd(sum)), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  return _mm_srli_epi32(_mm256_cvtpd_epi32(a), 4);
}

// The opacities of n pixels from px0 on from their sums in double precision, eight at a
// time; quarters and alpha hold n rounded up to 8.
TL_LANES256 inline void OpacitiesOfQuartersExact(const uint8_t* quarters, int32_t n, int32_t px0, const Shade& s,
                                                 uint8_t* alpha) {
  const __m256d x0 = _mm256_set1_pd(s.X0), gx = _mm256_set1_pd(s.Gx), rowTerm = _mm256_set1_pd(s.RowTerm);
  const __m256d four = _mm256_set1_pd(4.0);
  __m256d px = _mm256_add_pd(_mm256_set1_pd(double(px0)), _mm256_setr_pd(0, 1, 2, 3));
  for (int32_t i = 0; i < n; i += 8) {
    const __m256i q = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(quarters + i)));
    const __m256i sum = _mm256_mullo_epi32(q, _mm256_set1_epi32(255));
    const __m128i a0 = FourOpacities(_mm256_castsi256_si128(sum), px, x0, gx, rowTerm);
    px = _mm256_add_pd(px, four);
    const __m128i a1 = FourOpacities(_mm256_extracti128_si256(sum, 1), px, x0, gx, rowTerm);
    px = _mm256_add_pd(px, four);
    const __m128i words = _mm_packus_epi32(a0, a1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(alpha + i), _mm_packus_epi16(words, words));
  }
}

// Ramps whose margin is not below this go in double precision.
constexpr double kLaneMargin = 0.01;

// The lanes' margin for ramps whose columns stay within `reach` of X0 and whose row
// terms stay within rowTerm of 0 (see OpacitiesOfQuarters).
inline double RampMargin(double reach, double gx, double rowTerm) {
  return 2.5e-4 * (reach * std::abs(gx) + rowTerm) + 1e-4;
}

// The opacities of n pixels from px0 on from the quarters each has covered (0 .. 16;
// sum = 255 quarters); quarters and alpha hold n rounded up to 16.
//
// The opacity is nearest(v) / 16 with v = f sum >= 0 in double precision, which is
// floor(u) for u = (v + 1/2) / 16 (a tie at 16m - 1/2 goes to the even 16m; other ties
// stay within a multiple of 16). The lanes take u in single precision, eight at a time,
// with the ramp's column counted from the row's start: d = (px0 - X0) + i, rounded once.
// With B = max |d| |Gx| + |RowTerm| the ramp f differs from the double one by at most
// 2^-21 B + 2^-28 (conversions and roundings of 2^-24 each; 0.2 as a float is 3e-9
// off), so u by at most 255 (2^-21 B + 2^-28) + 3.2e-5; the lanes take twice that as
// their margin (RampMargin; `margin` is one for this row or more, a negative one has it
// worked out here). A pixel whose u lies within the margin of a whole number is redone
// the plain way; a row whose margin is not small goes in double precision.
TL_LANES256 inline void OpacitiesOfQuarters(const uint8_t* quarters, int32_t n, int32_t px0, const Shade& s,
                                            uint8_t* alpha, double margin = -1) {
  if (!s.On) {
    for (int32_t i = 0; i < n; i += 16) {
      const __m256i sum = _mm256_mullo_epi16(WidenSixteen(quarters + i), _mm256_set1_epi16(255));
      StoreSixteen(alpha + i, _mm256_srli_epi16(sum, 4));
    }
    return;
  }
  const double start = double(px0) - s.X0;
  if (margin < 0)
    margin = RampMargin(std::max(std::abs(start), std::abs(start + double(n) + 8.0)) + 1.0, s.Gx, std::abs(s.RowTerm));
  if (!(margin < kLaneMargin)) return OpacitiesOfQuartersExact(quarters, n, px0, s, alpha);
  const __m256 from = _mm256_set1_ps(float(start)), gx = _mm256_set1_ps(float(s.Gx));
  const __m256 rowTerm = _mm256_set1_ps(float(s.RowTerm)), eight = _mm256_set1_ps(8.0f);
  const __m256 low = _mm256_set1_ps(0.2f), high = _mm256_set1_ps(1.0f), half = _mm256_set1_ps(0.5f);
  const __m256 near = _mm256_set1_ps(float(margin)), far = _mm256_set1_ps(float(1.0 - margin));
  __m256 column = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);  // i + lane, whole numbers
  for (int32_t i = 0; i < n; i += 8, column = _mm256_add_ps(column, eight)) {
    const __m256i q = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(quarters + i)));
    const __m256 sum = _mm256_mul_ps(_mm256_cvtepi32_ps(q), _mm256_set1_ps(255.0f));
    const __m256 d = _mm256_add_ps(from, column);
    __m256 f = _mm256_add_ps(_mm256_mul_ps(d, gx), rowTerm);
    f = _mm256_min_ps(_mm256_max_ps(f, low), high);
    const __m256 u = _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(f, sum), half), _mm256_set1_ps(0.0625f));
    const __m256 whole = _mm256_floor_ps(u), part = _mm256_sub_ps(u, whole);
    const int32_t doubt = _mm256_movemask_ps(
        _mm256_or_ps(_mm256_cmp_ps(part, near, _CMP_LT_OQ), _mm256_cmp_ps(part, far, _CMP_GT_OQ)));
    const __m256i a = _mm256_cvttps_epi32(whole);
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(alpha + i), _mm_packus_epi16(words, words));
    for (int32_t bits = doubt; bits != 0; bits &= bits - 1) {
      const int32_t j = i + __builtin_ctz(uint32_t(bits));
      alpha[j] = OpacityOf(int32_t(quarters[j]) * 255, px0 + j, s);
    }
  }
}

// The ramp's column terms of a tile in single precision, as OpacitiesOfQuarters takes
// them but counted from one column for all its rows: d Gx for d = from + i, from the
// distance of that column from X0 rounded once, i = 0 .. n rounded up to 8. The bound
// there holds for every d within the reach its margin is worked out for.
TL_LANES256 inline void RampOfColumns(double from, double gx, int32_t n, float* ramp) {
  const __m256 start = _mm256_set1_ps(float(from)), g = _mm256_set1_ps(float(gx)), eight = _mm256_set1_ps(8.0f);
  __m256 column = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
  for (int32_t i = 0; i < n; i += 8, column = _mm256_add_ps(column, eight))
    _mm256_storeu_ps(ramp + i, _mm256_mul_ps(_mm256_add_ps(start, column), g));
}

// A block of 32 (or 16) pixels of a tile row painted in one pass over the lanes: the opacities
// as OpacitiesOfQuarters has them (f from the column terms of RampOfColumns and the
// row's term; u = f sum / 16 + 1/32, which is the same float as (f sum + 1/2) / 16, the
// scaling by 2^-4 being exact), doubtful pixels redone the plain way, then the colour
// blended over the block's Bpp bytes a pixel in 16-bit lanes as BlendOver has it. Pixels of
// the block that the row does not cover have opacity 0 and keep their bytes.
class BlockPainter {
 public:
  // For a tile of the colour on pixels of bpp bytes (1, 3 or 4) whose ramp has the margin.
  TL_LANES256 void Set(const uint32_t colour[3], int32_t bpp, double margin) {
    near_ = _mm256_set1_ps(float(margin)), far_ = _mm256_set1_ps(float(1.0 - margin));
    full_ = _mm256_set1_epi16(256);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i word = _mm256_set1_epi32(int32_t(colour[0] | colour[1] << 8 | colour[2] << 16));
    for (int32_t r = 0; r < (bpp == 3 ? 3 : 1); ++r) {
      // Bpp 3: byte j of the block's register r is channel (32 r + j) mod 3; Bpp 4: the
      // pixel's word, alpha 0; Bpp 1: the one byte.
      const __m256i bytes = bpp == 3   ? _mm256_shuffle_epi8(word, Load(kChannel3[r]))
                            : bpp == 1 ? _mm256_set1_epi8(char(colour[0]))
                                       : word;
      low_[r] = _mm256_unpacklo_epi8(bytes, zero), high_[r] = _mm256_unpackhi_epi8(bytes, zero);
    }
  }

  // The block of Pixels (16 or 32) at p, pixel px0 first, whose quarters are q (the
  // first Pixels bytes); ramp holds the column terms from px0 on, rowTerm the row's term
  // in single precision, s the plain ramp.
  template <int32_t Bpp, int32_t Pixels>
  TL_LANES256 void Paint(uint8_t* p, __m256i q, const float* ramp, __m256 rowTerm, int32_t px0, const Shade& s) const {
    constexpr int32_t kGroups = Pixels / 8;
    __m256i a[4] = {};
    __m256 doubt = _mm256_setzero_ps();
    for (int32_t g = 0; g < kGroups; ++g) {
      __m256 d;
      a[g] = Group(q, g, ramp, rowTerm, d);
      doubt = _mm256_or_ps(doubt, d);
    }
    if (_mm256_movemask_ps(doubt) != 0) Redo(q, kGroups, ramp, rowTerm, px0, s, a);
    if constexpr (Bpp == 4) {
      const __m256i spread = Load(kSpread4);
      for (int32_t r = 0; r < kGroups; ++r) Blend(p + 32 * r, _mm256_shuffle_epi8(a[r], spread), 0);
    } else {
      // The opacities in their order: the packs leave groups' halves interleaved.
      const __m256i words01 = _mm256_packus_epi32(a[0], a[1]), words23 = _mm256_packus_epi32(a[2], a[3]);
      const __m256i alpha = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words01, words23),
                                                        _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
      if constexpr (Bpp == 1) {
        if constexpr (Pixels == 32) Blend(p, alpha, 0);
        else BlendHalf(p, _mm256_castsi256_si128(alpha), 0);
      } else {
        // Each half holds 16 pixels, whose 48 bytes take the same three shuffles in both.
        const __m256i s0 = _mm256_shuffle_epi8(alpha, Load(kSpread3[0]));
        const __m256i s1 = _mm256_shuffle_epi8(alpha, Load(kSpread3[1]));
        const __m256i s2 = _mm256_shuffle_epi8(alpha, Load(kSpread3[2]));
        Blend(p, _mm256_permute2x128_si256(s0, s1, 0x20), 0);
        if constexpr (Pixels == 32) {
          Blend(p + 32, _mm256_blend_epi32(s2, s0, 0xF0), 1);
          Blend(p + 64, _mm256_permute2x128_si256(s1, s2, 0x31), 2);
        } else {
          BlendHalf(p + 32, _mm256_castsi256_si128(s2), 1);
        }
      }
    }
  }

 private:
  alignas(32) static constexpr uint8_t kChannel3[3][32] = {
      {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1},
      {2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0},
      {1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}};
  // Byte j of the block's bytes 16 k .. 16 k + 15 (and of 48 + 16 k .. in the high half)
  // belongs to pixel (16 k + j) / 3 of the half.
  alignas(32) static constexpr uint8_t kSpread3[3][32] = {
      {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5},
      {5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10},
      {10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15,
       10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15}};
  // A 32-bit opacity onto its pixel's three colour bytes; the alpha byte gets 0.
  alignas(32) static constexpr uint8_t kSpread4[32] = {0, 0, 0, 0x80, 4, 4, 4, 0x80, 8, 8, 8, 0x80, 12, 12, 12, 0x80,
                                                       0, 0, 0, 0x80, 4, 4, 4, 0x80, 8, 8, 8, 0x80, 12, 12, 12, 0x80};

  TL_LANES256 static __m256i Load(const uint8_t* v) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(v)); }

  // The opacities of pixels 8 g .. 8 g + 7 of the block, and where they are in doubt.
  TL_LANES256 __m256i Group(__m256i q, int32_t g, const float* ramp, __m256 rowTerm, __m256& doubt) const {
    const __m128i half = g < 2 ? _mm256_castsi256_si128(q) : _mm256_extracti128_si256(q, 1);
    const __m128i eight = g % 2 == 0 ? half : _mm_unpackhi_epi64(half, half);
    const __m256 sum = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(eight)), _mm256_set1_ps(255.0f / 16));
    __m256 f = _mm256_add_ps(_mm256_loadu_ps(ramp + 8 * g), rowTerm);
    f = _mm256_min_ps(_mm256_max_ps(f, _mm256_set1_ps(0.2f)), _mm256_set1_ps(1.0f));
    const __m256 u = _mm256_add_ps(_mm256_mul_ps(f, sum), _mm256_set1_ps(1.0f / 32));
    const __m256 whole = _mm256_floor_ps(u), part = _mm256_sub_ps(u, whole);
    doubt = _mm256_or_ps(_mm256_cmp_ps(part, near_, _CMP_LT_OQ), _mm256_cmp_ps(part, far_, _CMP_GT_OQ));
    return _mm256_cvttps_epi32(whole);
  }

  // The doubtful opacities of the block's first groups the plain way.
  TL_LANES256 void Redo(__m256i q, int32_t groups, const float* ramp, __m256 rowTerm, int32_t px0, const Shade& s,
                        __m256i (&a)[4]) const {
    alignas(32) uint8_t quarters[32];
    alignas(32) int32_t values[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(quarters), q);
    for (int32_t g = 0; g < groups; ++g) {
      __m256 doubt;
      Group(q, g, ramp, rowTerm, doubt);
      const int32_t bits = _mm256_movemask_ps(doubt);
      if (bits == 0) continue;
      _mm256_store_si256(reinterpret_cast<__m256i*>(values), a[g]);
      for (int32_t b = bits; b != 0; b &= b - 1) {
        const int32_t j = __builtin_ctz(uint32_t(b)), i = 8 * g + j;
        values[j] = OpacityOf(int32_t(quarters[i]) * 255, px0 + i, s);
      }
      a[g] = _mm256_load_si256(reinterpret_cast<const __m256i*>(values));
    }
  }

  // The colour (its register c) blended over 32 bytes at p by their opacities.
  TL_LANES256 void Blend(uint8_t* p, __m256i alpha, int32_t c) const {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i low = Over(_mm256_unpacklo_epi8(old, zero), _mm256_unpacklo_epi8(alpha, zero), low_[c], full_);
    const __m256i high = Over(_mm256_unpackhi_epi8(old, zero), _mm256_unpackhi_epi8(alpha, zero), high_[c], full_);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_packus_epi16(low, high));
  }

  // The same over 16 bytes, with the first halves of register c.
  TL_LANES256 void BlendHalf(uint8_t* p, __m128i alpha, int32_t c) const {
    const __m128i zero = _mm_setzero_si128(), full = _mm256_castsi256_si128(full_);
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i low =
        Over(_mm_unpacklo_epi8(old, zero), _mm_unpacklo_epi8(alpha, zero), _mm256_castsi256_si128(low_[c]), full);
    const __m128i high =
        Over(_mm_unpackhi_epi8(old, zero), _mm_unpackhi_epi8(alpha, zero), _mm256_castsi256_si128(high_[c]), full);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(low, high));
  }

  // (colour a + old (256 - a)) >> 8 in 16-bit lanes (at most 255 x 256).
  TL_LANES256 static __m256i Over(__m256i old, __m256i a, __m256i colour, __m256i full) {
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(colour, a), _mm256_mullo_epi16(old, _mm256_sub_epi16(full, a)));
    return _mm256_srli_epi16(sum, 8);
  }
  TL_LANES256 static __m128i Over(__m128i old, __m128i a, __m128i colour, __m128i full) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(colour, a), _mm_mullo_epi16(old, _mm_sub_epi16(full, a)));
    return _mm_srli_epi16(sum, 8);
  }

  __m256 near_, far_;
  __m256i full_, low_[3], high_[3];
};

TL_LANES256 inline __m256i BlendSixteen(const uint8_t* p, const uint8_t* alpha, __m128i spread, __m128i colour8) {
  const __m256i a = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha)), spread));
  const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), a);
  const __m256i sum =
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(colour8), a), _mm256_mullo_epi16(WidenSixteen(p), keep));
  return _mm256_srli_epi16(sum, 8);
}

// The blend over a row of n pixels of Bpp bytes, 16 bytes at a time. Where the row has
// `room` bytes from p on for whole chunks, the last chunk runs past the pixels, whose
// opacities there are 0 (alpha holds n + kOpacityPad, those past n being 0) and which
// therefore keep their bytes. Otherwise the last 16 bytes are blended first from the old
// bytes and stored last over what the chunks left there (the same values), and a row of
// fewer than 16 bytes is blended in a copy of its own.
template <int32_t Bpp>
TL_LANES256 inline void BlendWide(uint8_t* p, const uint8_t* alpha, int32_t n, const Colour& c, int64_t room) {
  const int64_t bytes = int64_t(n) * Bpp, chunks = (bytes + 15) / 16;
  // Chunk after chunk: the next starts 16 bytes on, `phase` bytes into a pixel.
  int32_t phase = 0;
  const uint8_t* a = alpha;
  auto next = [&] {
    a += 16 / Bpp, phase += 16 % Bpp;
    if (phase >= Bpp) phase -= Bpp, ++a;
  };
  if (chunks * 16 <= room) {
    // Three chunks take 48 bytes, whole pixels of any size here: the phases repeat.
    constexpr int32_t kPhase1 = 16 % Bpp, kPhase2 = 32 % Bpp, kAlpha1 = 16 / Bpp, kAlpha2 = 32 / Bpp;
    int64_t b = 0;
    for (; b + 32 < bytes; b += 48, p += 48, alpha += 48 / Bpp) {
      StoreSixteen(p, BlendSixteen(p, alpha, c.Spread[0], c.Pattern[0]));
      StoreSixteen(p + 16, BlendSixteen(p + 16, alpha + kAlpha1, c.Spread[kPhase1], c.Pattern[kPhase1]));
      StoreSixteen(p + 32, BlendSixteen(p + 32, alpha + kAlpha2, c.Spread[kPhase2], c.Pattern[kPhase2]));
    }
    if (b < bytes) StoreSixteen(p, BlendSixteen(p, alpha, c.Spread[0], c.Pattern[0]));
    if (b + 16 < bytes) StoreSixteen(p + 16, BlendSixteen(p + 16, alpha + kAlpha1, c.Spread[kPhase1], c.Pattern[kPhase1]));
    return;
  }
  if (bytes < 16) {
    uint8_t row[16] = {};
    std::memcpy(row, p, size_t(bytes));
    StoreSixteen(row, BlendSixteen(row, alpha, c.Spread[0], c.Pattern[0]));
    std::memcpy(p, row, size_t(bytes));
    return;
  }
  const int64_t lastAt = bytes - 16;
  const __m256i last = BlendSixteen(p + lastAt, alpha + lastAt / Bpp, c.Spread[lastAt % Bpp], c.Pattern[lastAt % Bpp]);
  for (int64_t b = 0; b < lastAt; b += 16, next())
    StoreSixteen(p + b, BlendSixteen(p + b, a, c.Spread[phase], c.Pattern[phase]));
  StoreSixteen(p + lastAt, last);
}

}  // namespace tilerows
#endif
