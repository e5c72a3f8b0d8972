#include <array>
#include <algorithm>
#include <cstdlib>

#include "adjust/percent_steps.h"
#include "adjust/tone_walk.h"

#include "adjust/pixel_lanes.h"

namespace {

enum Range { Reds, Yellows, Greens, Cyans, Blues, Magentas, Whites, Neutrals, Blacks, RangeCount };

// What one range takes from red, green and blue (positive: more ink, less light).
struct RangeAmounts {
  int64_t Red = 0, Green = 0, Blue = 0;
  bool Active = false;
};

RangeAmounts MakeAmounts(const int32_t* v) {
  const int64_t c = PercentSteps(v[0]), m = PercentSteps(v[1]), y = PercentSteps(v[2]), k = PercentSteps(v[3]);
  RangeAmounts a;
  a.Red = c + k + c * k / 128;
  a.Green = m + k + m * k / 128;
  a.Blue = y + k + y * k / 128;
  a.Active = v[0] != 0 || v[1] != 0 || v[2] != 0 || v[3] != 0;
  return a;
}

inline int64_t Limit(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The change of one channel whose value before the operation is c, at weight w (w and c
// are never negative, and j never exceeds w). In the relative method a positive amount
// gives d >= 0 and a negative one d <= 0, so of the two bounds only the one on d's side
// can act: the loop needs no branch on the amount's sign.
template <bool Absolute>
inline int64_t Change(int64_t c, int64_t w, int64_t amount) {
  const int64_t j = int64_t(uint64_t(w * c) >> 8);
  if constexpr (Absolute) {
    return Limit(w * amount / 128, j - w, j);
  } else {
    const int64_t d = (255 - c) * w * amount / 32768;
    return Limit(d, -(w - j), c < 128 ? j : w - j);
  }
}

struct SelectivePixel {
  int32_t R, G, B;  // before the operation
  int32_t r, g, b;  // running values

  template <bool Absolute, bool NeutralRed = false>
  void Apply(const RangeAmounts& a, int32_t w) {
    int64_t dr;
    if constexpr (NeutralRed) {
      // The neutrals' red in the relative method has a rule of its own.
      const int64_t j = int64_t(w) * R / 256;
      dr = (255 - int64_t(R)) * w * a.Red / 32768;
      if (R <= 128 && a.Red > 0 && dr > j) dr = j;
    } else {
      dr = Change<Absolute>(R, w, a.Red);
    }
    r = int32_t(Limit(r - dr, 0, 255));
    g = int32_t(Limit(g - Change<Absolute>(G, w, a.Green), 0, 255));
    b = int32_t(Limit(b - Change<Absolute>(B, w, a.Blue), 0, 255));
  }
};

struct SelectiveAdjust {
  std::array<RangeAmounts, RangeCount> Ranges;

  template <bool Absolute>
  void Pixel(uint8_t& rOut, uint8_t& gOut, uint8_t& bOut) const {
    SelectivePixel p{rOut, gOut, bOut, rOut, gOut, bOut};
    const int32_t R = p.R, G = p.G, B = p.B;
    const int32_t mx = std::max({R, G, B}), mn = std::min({R, G, B});
    if (mx != mn) {
      const int32_t mid = R + G + B - mx - mn;
      const Range primary = R == mx ? Reds : G == mx ? Greens : Blues;
      const Range secondary = R == mn ? Cyans : G == mn ? Magentas : Yellows;
      if (Ranges[primary].Active) p.Apply<Absolute>(Ranges[primary], mx - mid);
      if (Ranges[secondary].Active) p.Apply<Absolute>(Ranges[secondary], mid - mn);
      if (mx < 128 && Ranges[Blacks].Active) p.Apply<Absolute>(Ranges[Blacks], (128 - mx) / 2);
      if (mn >= 128 && Ranges[Whites].Active) p.Apply<Absolute>(Ranges[Whites], (mn - 128) / 2);
    }
    if (mx != 0 && mn != 255 && Ranges[Neutrals].Active)
      p.Apply<Absolute, !Absolute>(Ranges[Neutrals], 255 - std::abs(mx - 127) - std::abs(mn - 127));
    rOut = uint8_t(p.r);
    gOut = uint8_t(p.g);
    bOut = uint8_t(p.b);
  }
};

// Eight pixels at a time where the processor has the wide integer lanes; the number of
// pixels done (a multiple of eight, 0 without the lanes).
int32_t SelectiveRowInLanes(const SelectiveAdjust& adjust, bool absolute, const uint8_t* in, uint8_t* out, int32_t n,
                            int32_t bpp);

// The lanes hold every product in 32 bits while no amount exceeds this.
constexpr int64_t kLaneAmountLimit = 32767;

bool FitsLanes(const SelectiveAdjust& adjust) {
  for (const RangeAmounts& a : adjust.Ranges)
    for (int64_t v : {a.Red, a.Green, a.Blue})
      if (v > kLaneAmountLimit || v < -kLaneAmountLimit) return false;
  return true;
}

}  // namespace

bool CImage::SelectiveColor(const SelectiveColorValues& values, bool absolute) {
  return RunOperation(*this, "可选颜色", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    if (!IsToneColour(format)) return true;
    SelectiveAdjust adjust;
    bool any = false;
    for (int32_t i = 0; i < RangeCount; ++i) {
      adjust.Ranges[size_t(i)] = MakeAmounts(values.data() + 4 * i);
      any = any || adjust.Ranges[size_t(i)].Active;
    }
    if (!any) return true;
    const bool lanes = FitsLanes(adjust);
    MapPixelColours(
        *this,
        [&](uint8_t& r, uint8_t& g, uint8_t& b) {
          if (absolute) adjust.Pixel<true>(r, g, b);
          else adjust.Pixel<false>(r, g, b);
        },
        [&](const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
          return lanes ? SelectiveRowInLanes(adjust, absolute, in, out, n, bpp) : 0;
        });
    return true;
  });
}

namespace {

#if defined(__x86_64__)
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

template <bool Absolute>
TL_LANES256 inline __m256i LaneChange(__m256i c, __m256i w, __m256i amount) {
  const __m256i j = _mm256_srli_epi32(_mm256_mullo_epi32(w, c), 8);
  const __m256i rest = _mm256_sub_epi32(w, j);
  if constexpr (Absolute) {
    return LaneLimit(LaneTruncShift<7>(_mm256_mullo_epi32(w, amount)), _mm256_sub_epi32(_mm256_setzero_si256(), rest),
                     j);
  } else {
    const __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(255), c);
    const __m256i d = LaneTruncShift<15>(_mm256_mullo_epi32(_mm256_mullo_epi32(inverse, w), amount));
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
    apply(primary, _mm256_sub_epi32(mx, mid));
    apply(secondary, _mm256_sub_epi32(mid, mn));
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
        __m256i dr = LaneTruncShift<15>(_mm256_mullo_epi32(_mm256_mullo_epi32(inverse, w), a[Neutrals].Red));
        if (neutralRed > 0) {
          const __m256i j = _mm256_srli_epi32(_mm256_mullo_epi32(w, R), 8);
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
#endif

int32_t SelectiveRowInLanes(const SelectiveAdjust& adjust, bool absolute, const uint8_t* in, uint8_t* out, int32_t n,
                            int32_t bpp) {
  const int32_t done = LanePixels(n);
#if defined(__x86_64__)
  if (done > 0 && absolute) SelectiveLanes<true>(adjust, in, out, done, bpp);
  else if (done > 0) SelectiveLanes<false>(adjust, in, out, done, bpp);
#else
  (void)adjust, (void)absolute, (void)in, (void)out, (void)bpp;
#endif
  return done;
}

}  // namespace
