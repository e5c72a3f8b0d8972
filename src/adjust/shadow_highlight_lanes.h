#pragma once
// Shadows and highlights: the parameters and the factors of a pixel that the plain form
// (shadow_highlight.cpp) and the form in the wide lanes share, and the lanes' row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/simd.h"

namespace shadowhighlight {

// Both coefficients share one shape; out-of-range values are limited as the tool always
// has: below 0 gives 0, above 6 gives 2.
inline double Coefficient(double distance, double tone) {
  const double k = 50 / (distance + 10) - (1 + ((100 - tone) + (100 - tone)) * 0.01) * 0.3;
  if (k < 0) return 0;
  if (k > 6) return 2;
  return k;
}

// The local brightness l = o + (b - o) x 0.75 of offset values o and b (1..256) is a
// quarter step, 4l = o + 3b; both coefficients are kept for every such step.
constexpr int32_t kQuarterSteps = 4 * 256 + 1;
constexpr int32_t kSmallWeights = 4;

struct Params {
  double ShadowAmount, ShadowSat, HighLightAmount, HighLightSat;
  double ShadowTone, HighLightTone;  // T and H of the coefficients
  int64_t WeightRed, WeightGreen, WeightBlue;
  double ShadowSatShare = 0, HighLightSatShare = 0;  // the saturations over 100
  std::vector<double> ShadowK{}, HighLightK{};        // by 4l
  // The lift factors kS w A / 100 + 1 of shadows and highlights by 4l, for the
  // colour weights w that neutral corrections give (kSmallWeights of them).
  std::vector<double> ShadowLift{}, HighLightLift{};
  // For the weight 1 (every pixel's under neutral corrections), by 4l, four values a
  // step side by side: kS, kH and the two lifts, so that the lanes read them in one go.
  std::vector<double> WeightOneFactors{};

  void Prepare() {
    ShadowSatShare = ShadowSat / 100;
    HighLightSatShare = HighLightSat / 100;
    ShadowK.resize(kQuarterSteps);
    HighLightK.resize(kQuarterSteps);
    ShadowLift.resize(size_t(kQuarterSteps) * kSmallWeights);
    HighLightLift.resize(size_t(kQuarterSteps) * kSmallWeights);
    WeightOneFactors.resize(size_t(kQuarterSteps) * 4);
    for (int32_t q = 0; q < kQuarterSteps; ++q) {
      const double l = q * 0.25;
      ShadowK[size_t(q)] = Coefficient(l, ShadowTone);
      HighLightK[size_t(q)] = Coefficient(255 - l, HighLightTone);
      for (int32_t w = 0; w < kSmallWeights; ++w) {
        ShadowLift[size_t(w * kQuarterSteps + q)] = ShadowK[size_t(q)] * double(w) * ShadowAmount / 100 + 1;
        HighLightLift[size_t(w * kQuarterSteps + q)] = HighLightK[size_t(q)] * double(w) * HighLightAmount / 100 + 1;
      }
      double* f = WeightOneFactors.data() + size_t(q) * 4;
      f[0] = ShadowK[size_t(q)], f[1] = HighLightK[size_t(q)];
      f[2] = ShadowLift[size_t(kQuarterSteps + q)], f[3] = HighLightLift[size_t(kQuarterSteps + q)];
    }
  }
  double ShadowLiftAt(int32_t q, double kS, double w) const {
    return w >= 0 && w < kSmallWeights ? ShadowLift[size_t(int32_t(w) * kQuarterSteps + q)]
                                       : kS * w * ShadowAmount / 100 + 1;
  }
  double HighLightLiftAt(int32_t q, double kH, double w) const {
    return w >= 0 && w < kSmallWeights ? HighLightLift[size_t(int32_t(w) * kQuarterSteps + q)]
                                       : kH * w * HighLightAmount / 100 + 1;
  }
};

// n / d truncated toward zero for d > 0, as the integer division gives it: the quotient
// in double can be one off for large n, and is then corrected.
inline int64_t TruncatedQuotient(int64_t n, int64_t d, double inverse) {
  int64_t q = int64_t(double(n) * inverse);
  const int64_t r = n - q * d;
  if (n >= 0) {
    if (r < 0) --q;
    else if (r >= d) ++q;
  } else {
    if (r > 0) ++q;
    else if (r <= -d) --q;
  }
  return q;
}

// 1 / (b x 300) for the average offset mean b (1..256), the divisor of the colour weight.
inline const std::array<double, 257>& WeightInverses() {
  static const std::array<double, 257> t = [] {
    std::array<double, 257> a{};
    for (int32_t b = 1; b <= 256; ++b) a[size_t(b)] = 1.0 / (double(b) * 300);
    return a;
  }();
  return t;
}

// What a colour pixel's three channels share: its offset values and their average, and
// the factors its local mean gives.
struct PixelFactors {
  int32_t O[3];
  int32_t OAvg;
  double KS, W, M, Hl, KHW;
};

// pix and mean: blue, green, red.
inline PixelFactors FactorsOf(const Params& p, const uint8_t* pix, const uint8_t* mean) {
  PixelFactors f;
  f.O[0] = pix[0] + 1, f.O[1] = pix[1] + 1, f.O[2] = pix[2] + 1;
  const int32_t b[3] = {mean[0] + 1, mean[1] + 1, mean[2] + 1};
  f.OAvg = (f.O[0] + f.O[1] + f.O[2]) / 3;
  const int32_t bAvg = (b[0] + b[1] + b[2]) / 3;
  // A whole number: the colour correction acts in steps of one hundred.
  f.W = double(TruncatedQuotient(p.WeightRed * b[2] + p.WeightGreen * b[1] + p.WeightBlue * b[0],
                                 int64_t(bAvg) * 300, WeightInverses()[size_t(bAvg)]));
  const int32_t q = f.OAvg + 3 * bAvg;
  f.KS = p.ShadowK[size_t(q)];
  const double kH = p.HighLightK[size_t(q)];
  const int32_t d = 255 - f.OAvg;
  f.Hl = (p.HighLightLiftAt(q, kH, f.W) * d) - d;
  f.M = p.ShadowLiftAt(q, f.KS, f.W);
  f.KHW = kH * f.W;
  return f;
}

// The front of a row of colour pixels eight at a time in double lanes, with the scalar
// steps' operations in the same order; the number of pixels done.
using ColourFront = int32_t (*)(const Params& p, const uint8_t* row, const uint8_t* mean, uint8_t* out, int32_t n,
                                int32_t bpp);

// The form of `level`, filled once where a run starts; null where it offers no lanes.
struct ColourForms {
  ColourFront Front = nullptr;
};
ColourForms ColourFormsAt(Simd::Level level);

}  // namespace shadowhighlight
