// Selective colour in the wide lanes: eight pixels at a time, each as
// SelectiveAdjust::Pixel (the plain form, selective_colour.cpp) gives it.
#include "adjust/selective_colour_lanes.h"

#include "adjust/pixel_lanes.h"

namespace selectivecolour {

#ifdef TL_HAVE_LANES
namespace {

// The scalar rules above, lane for lane: a range that does not apply to a pixel gets
// weight 0 there, which changes nothing, so every lane runs every step.

TL_LANES256 inline __m256i LaneLimit(__m256i v, __m256i lo, __m256i hi) {
  return _mm256_min_epi32(_mm256_max_epi32(v, lo), hi);
}

// x / 2^k truncated toward zero.
template <int K>
TL_LANES256 inline __m256i LaneTruncShift(__m256i x) {
  const __m256i bias = _mm256_and_si256(_mm256_srai_epi32(x, 31), _mm256_set1_epi32((1 << K) - 1));
  return _mm256_srai_epi32(_mm256_add_epi32(x, bias), K);
}

// a x b for lanes whose upper 16 bits are those of a value in -32768..32767 (both
// factors), one of them 0..32767: the multiply-add of pairs gives the exact product,
// the upper halves adding 0.
TL_LANES256 inline __m256i LaneProduct16(__m256i a, __m256i b) { return _mm256_madd_epi16(a, b); }

template <bool Absolute>
TL_LANES256 inline __m256i LaneChange(__m256i c, __m256i w, __m256i amount) {
  const __m256i j = _mm256_srli_epi32(LaneProduct16(w, c), 8);
  const __m256i rest = _mm256_sub_epi32(w, j);
  if constexpr (Absolute) {
    return LaneLimit(LaneTruncShift<7>(LaneProduct16(w, amount)), _mm256_sub_epi32(_mm256_setzero_si256(), rest), j);
  } else {
    const __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(255), c);
    const __m256i d = LaneTruncShift<15>(_mm256_mullo_epi32(LaneProduct16(inverse, w), amount));
    const __m256i dark = _mm256_cmpgt_epi32(_mm256_set1_epi32(128), c);
    return LaneLimit(d, _mm256_sub_epi32(_mm256_setzero_si256(), rest), _mm256_blendv_epi8(rest, j, dark));
  }
}

TL_LANES256 inline __m256i LaneStep(__m256i v, __m256i change) {
  return LaneLimit(_mm256_sub_epi32(v, change), _mm256_setzero_si256(), _mm256_set1_epi32(255));
}

struct LaneAmounts {
  __m256i Red, Green, Blue;
};

TL_LANES256 inline LaneAmounts Splat(const RangeAmounts& a) {
  return {_mm256_set1_epi32(int32_t(a.Red)), _mm256_set1_epi32(int32_t(a.Green)), _mm256_set1_epi32(int32_t(a.Blue))};
}

TL_LANES256 inline LaneAmounts Pick(const LaneAmounts& whereNot, const LaneAmounts& where, __m256i mask) {
  return {_mm256_blendv_epi8(whereNot.Red, where.Red, mask), _mm256_blendv_epi8(whereNot.Green, where.Green, mask),
          _mm256_blendv_epi8(whereNot.Blue, where.Blue, mask)};
}

template <bool Absolute>
TL_LANES256 void SelectiveLanes(const SelectiveAdjust& adjust, const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
  const std::array<RangeAmounts, RangeCount>& rg = adjust.Ranges;
  LaneAmounts a[RangeCount];
  for (int32_t k = 0; k < RangeCount; ++k) a[k] = Splat(rg[size_t(k)]);
  const int64_t neutralRed = rg[Neutrals].Red;
  // Ranges without amounts change nothing (their bounds hold 0), so a pair of them that
  // has none is left out.
  const bool anyPrimary = rg[Reds].Active || rg[Greens].Active || rg[Blues].Active;
  const bool anySecondary = rg[Cyans].Active || rg[Magentas].Active || rg[Yellows].Active;
  for (int32_t i = 0; i + 8 <= n; i += 8) {
    __m256i R, G, B;
    LoadEightColours(in + size_t(i) * size_t(bpp), bpp, R, G, B);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mx = _mm256_max_epi32(R, _mm256_max_epi32(G, B));
    const __m256i mn = _mm256_min_epi32(R, _mm256_min_epi32(G, B));
    const __m256i mid = _mm256_sub_epi32(_mm256_add_epi32(R, _mm256_add_epi32(G, B)), _mm256_add_epi32(mx, mn));
    const __m256i flat = _mm256_cmpeq_epi32(mx, mn);
    const __m256i rMax = _mm256_cmpeq_epi32(R, mx), gMax = _mm256_cmpeq_epi32(G, mx);
    const __m256i rMin = _mm256_cmpeq_epi32(R, mn), gMin = _mm256_cmpeq_epi32(G, mn);
    const LaneAmounts primary = Pick(Pick(a[Blues], a[Greens], gMax), a[Reds], rMax);
    const LaneAmounts secondary = Pick(Pick(a[Yellows], a[Magentas], gMin), a[Cyans], rMin);
    __m256i r = R, g = G, b = B;
    const auto apply = [&](const LaneAmounts& amt, __m256i w) TL_LANES256 {
      r = LaneStep(r, LaneChange<Absolute>(R, w, amt.Red));
      g = LaneStep(g, LaneChange<Absolute>(G, w, amt.Green));
      b = LaneStep(b, LaneChange<Absolute>(B, w, amt.Blue));
    };
    if (anyPrimary) apply(primary, _mm256_sub_epi32(mx, mid));
    if (anySecondary) apply(secondary, _mm256_sub_epi32(mid, mn));
    if (rg[Blacks].Active) {
      const __m256i dark = _mm256_andnot_si256(flat, _mm256_cmpgt_epi32(_mm256_set1_epi32(128), mx));
      apply(a[Blacks], _mm256_and_si256(dark, _mm256_srli_epi32(_mm256_sub_epi32(_mm256_set1_epi32(128), mx), 1)));
    }
    if (rg[Whites].Active) {
      const __m256i light = _mm256_andnot_si256(flat, _mm256_cmpgt_epi32(mn, _mm256_set1_epi32(127)));
      apply(a[Whites], _mm256_and_si256(light, _mm256_srli_epi32(_mm256_sub_epi32(mn, _mm256_set1_epi32(128)), 1)));
    }
    if (rg[Neutrals].Active) {
      const __m256i edge = _mm256_or_si256(_mm256_cmpeq_epi32(mx, zero), _mm256_cmpeq_epi32(mn, _mm256_set1_epi32(255)));
      const __m256i c127 = _mm256_set1_epi32(127);
      const __m256i spread = _mm256_add_epi32(_mm256_abs_epi32(_mm256_sub_epi32(mx, c127)),
                                              _mm256_abs_epi32(_mm256_sub_epi32(mn, c127)));
      const __m256i w = _mm256_andnot_si256(edge, _mm256_sub_epi32(_mm256_set1_epi32(255), spread));
      if constexpr (Absolute) {
        r = LaneStep(r, LaneChange<true>(R, w, a[Neutrals].Red));
      } else {
        // The neutrals' red in the relative method: capped at j only for a positive
        // amount on a red of 128 or less.
        const __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(255), R);
        __m256i dr = LaneTruncShift<15>(_mm256_mullo_epi32(LaneProduct16(inverse, w), a[Neutrals].Red));
        if (neutralRed > 0) {
          const __m256i j = _mm256_srli_epi32(LaneProduct16(w, R), 8);
          const __m256i low = _mm256_cmpgt_epi32(_mm256_set1_epi32(129), R);
          dr = _mm256_blendv_epi8(dr, _mm256_min_epi32(dr, j), low);
        }
        r = LaneStep(r, dr);
      }
      g = LaneStep(g, LaneChange<Absolute>(G, w, a[Neutrals].Green));
      b = LaneStep(b, LaneChange<Absolute>(B, w, a[Neutrals].Blue));
    }
    StoreEightColours(out + size_t(i) * size_t(bpp), bpp, r, g, b);
  }
}

int32_t SelectiveFront256(const SelectiveAdjust& adjust, bool absolute, const uint8_t* in, uint8_t* out, int32_t n,
                          int32_t bpp) {
  const int32_t done = n / 8 * 8;
  if (done > 0 && absolute) SelectiveLanes<true>(adjust, in, out, done, bpp);
  else if (done > 0) SelectiveLanes<false>(adjust, in, out, done, bpp);
  return done;
}

}  // namespace
#endif

SelectiveForms SelectiveFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {SelectiveFront256};
#endif
  (void)level;
  return {};
}

}  // namespace selectivecolour
