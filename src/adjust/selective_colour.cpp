#include <array>
#include <algorithm>
#include <cstdlib>

#include "adjust/percent_steps.h"
#include "adjust/selective_colour_lanes.h"
#include "adjust/tone_walk.h"

using namespace selectivecolour;

namespace {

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

}  // namespace

// The plain form of a pixel.
template <bool Absolute>
void selectivecolour::SelectiveAdjust::Pixel(uint8_t& rOut, uint8_t& gOut, uint8_t& bOut) const {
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

namespace {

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
    const selectivecolour::SelectiveForms lanes =
        FitsLanes(adjust) ? selectivecolour::SelectiveFormsAt(Simd::Active()) : selectivecolour::SelectiveForms{};
    MapPixelColours(
        *this,
        [&](uint8_t& r, uint8_t& g, uint8_t& b) {
          if (absolute) adjust.Pixel<true>(r, g, b);
          else adjust.Pixel<false>(r, g, b);
        },
        [&](const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
          return lanes.Front ? lanes.Front(adjust, absolute, in, out, n, bpp) : 0;
        });
    return true;
  });
}
