#include <array>
#include <algorithm>
#include <cstdlib>

#include "adjust/percent_steps.h"
#include "adjust/tone_walk.h"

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

// The change of one channel whose value before the operation is c, at weight w.
inline int64_t Change(int64_t c, int64_t w, int64_t amount, bool absolute) {
  const int64_t j = w * c / 256;
  if (absolute) return Limit(w * amount / 128, j - w, j);
  const int64_t d = (255 - c) * w * amount / 32768;
  if (c < 128) {
    if (amount > 0) return d > j ? j : d;
    return d < -(w - j) ? -(w - j) : d;
  }
  return Limit(d, -(w - j), w - j);
}

struct SelectivePixel {
  int32_t R, G, B;  // before the operation
  int32_t r, g, b;  // running values

  void Apply(const RangeAmounts& a, int32_t w, bool absolute, bool neutralRed = false) {
    int64_t dr;
    if (neutralRed) {
      // The neutrals' red in the relative method has a rule of its own.
      const int64_t j = int64_t(w) * R / 256;
      dr = (255 - int64_t(R)) * w * a.Red / 32768;
      if (R <= 128 && a.Red > 0 && dr > j) dr = j;
    } else {
      dr = Change(R, w, a.Red, absolute);
    }
    r = int32_t(Limit(r - dr, 0, 255));
    g = int32_t(Limit(g - Change(G, w, a.Green, absolute), 0, 255));
    b = int32_t(Limit(b - Change(B, w, a.Blue, absolute), 0, 255));
  }
};

struct SelectiveAdjust {
  std::array<RangeAmounts, RangeCount> Ranges;
  bool Absolute = false;

  void Pixel(uint8_t& rOut, uint8_t& gOut, uint8_t& bOut) const {
    SelectivePixel p{rOut, gOut, bOut, rOut, gOut, bOut};
    const int32_t R = p.R, G = p.G, B = p.B;
    const int32_t mx = std::max({R, G, B}), mn = std::min({R, G, B});
    if (mx != mn) {
      const int32_t mid = R + G + B - mx - mn;
      const Range primary = R == mx ? Reds : G == mx ? Greens : Blues;
      const Range secondary = R == mn ? Cyans : G == mn ? Magentas : Yellows;
      if (Ranges[primary].Active) p.Apply(Ranges[primary], mx - mid, Absolute);
      if (Ranges[secondary].Active) p.Apply(Ranges[secondary], mid - mn, Absolute);
      if (mx < 128 && Ranges[Blacks].Active) p.Apply(Ranges[Blacks], (128 - mx) / 2, Absolute);
      if (mn >= 128 && Ranges[Whites].Active) p.Apply(Ranges[Whites], (mn - 128) / 2, Absolute);
    }
    if (mx != 0 && mn != 255 && Ranges[Neutrals].Active)
      p.Apply(Ranges[Neutrals], 255 - std::abs(mx - 127) - std::abs(mn - 127), Absolute, !Absolute);
    rOut = uint8_t(p.r);
    gOut = uint8_t(p.g);
    bOut = uint8_t(p.b);
  }
};

}  // namespace

bool CImage::SelectiveColor(const SelectiveColorValues& values, bool absolute) {
  return RunOperation(*this, "可选颜色", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    if (!IsToneColour(format)) return true;
    SelectiveAdjust adjust;
    adjust.Absolute = absolute;
    bool any = false;
    for (int32_t i = 0; i < RangeCount; ++i) {
      adjust.Ranges[size_t(i)] = MakeAmounts(values.data() + 4 * i);
      any = any || adjust.Ranges[size_t(i)].Active;
    }
    if (!any) return true;
    MapPixelColours(*this, [&](uint8_t& r, uint8_t& g, uint8_t& b) { adjust.Pixel(r, g, b); });
    return true;
  });
}
