// The lanes of the distortions against the library: their sine and arc tangents stay
// within the bound the mappings' checks are built on, and every operation that runs
// in lanes gives the bytes of its scalar path, on pictures large enough that many
// samples fall near the sampler's steps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "filters/lane_math.h"
#include "image/cimage.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

#ifdef TL_HAVE_LANES
TL_LANES256 void WorstErrors(double& sinError, double& atanError, double& atan2Error) {
  std::mt19937_64 gen(7);
  for (const double range : {1.0, 40.0, 5000.0, Lanes::kSinRange}) {
    std::uniform_real_distribution<double> d(-range, range);
    for (int32_t i = 0; i < 200000; ++i) {
      const Lanes::D4 a{d(gen), d(gen), d(gen), d(gen)}, b{d(gen), d(gen), d(gen) * 1e-9, 1.0 / d(gen)};
      const Lanes::D4 s = Lanes::Sin(a), t = Lanes::AtanOf(a, b), u = Lanes::Atan2(a, b);
      for (int k = 0; k < 4; ++k) {
        sinError = std::max(sinError, std::fabs(s[k] - std::sin(a[k])));
        atanError = std::max(atanError, std::fabs(t[k] - std::atan(a[k] / b[k])));
        atan2Error = std::max(atan2Error, std::fabs(u[k] - std::atan2(a[k], b[k])));
      }
    }
  }
  // The axes and the exact quarter turns.
  const Lanes::D4 y{0.0, 1.0, -1.0, 0.0}, x{-1.0, 0.0, 0.0, 1.0};
  const Lanes::D4 u = Lanes::Atan2(y, x);
  for (int k = 0; k < 4; ++k) atan2Error = std::max(atan2Error, std::fabs(u[k] - std::atan2(y[k], x[k])));
  const Lanes::D4 q{0.0, 1.5707963267948966, 3.141592653589793, -4.71238898038469};
  const Lanes::D4 s = Lanes::Sin(q);
  for (int k = 0; k < 4; ++k) sinError = std::max(sinError, std::fabs(s[k] - std::sin(q[k])));
}
#endif

TEST(DistortionLanes, TrigonometryStaysWithinTheBoundOfTheChecks) {
  if (!Simd::At(Simd::kAvx2)) GTEST_SKIP() << "no lanes on this processor";
#ifdef TL_HAVE_LANES
  double sinError = 0, atanError = 0, atan2Error = 0;
  WorstErrors(sinError, atanError, atan2Error);
  // A quarter of the bound: the checks take it with room to spare.
  EXPECT_LT(sinError, Lanes::kTrigError / 4);
  EXPECT_LT(atanError, Lanes::kTrigError / 4);
  EXPECT_LT(atan2Error, Lanes::kTrigError / 4);
#endif
}

TEST(DistortionLanes, LanesGiveTheBytesOfTheScalarPaths) {
  if (!Simd::At(Simd::kAvx2)) GTEST_SKIP() << "no lanes on this processor";
  const std::vector<PinnedCase> cases = {
      {"Wave", [](CImage& i) { i.Wave(10, 10, 0, false, 258, 194); }},
      {"Wave far", [](CImage& i) { i.Wave(100, 1, 359, false, -3000, 9000); }},
      {"Wave reflective", [](CImage& i) { i.Wave(2, 10, 0, true, 258, 194); }},
      {"Wave reflective strong", [](CImage& i) { i.Wave(100, 50, 123, true, 600, -40); }},
      {"Polar to polar", [](CImage& i) { i.Polar(45, true); }},
      {"Polar to polar 0", [](CImage& i) { i.Polar(0, true); }},
      {"Polar to rectangular", [](CImage& i) { i.Polar(200, false); }},
      {"Twist", [](CImage& i) { i.Twist(30, 100, 258, 194); }},
      {"Twist strong", [](CImage& i) { i.Twist(-200, 200, 0, 389); }},
      {"Twist small", [](CImage& i) { i.Twist(77, 1, 100, 100); }},
      {"Lens", [](CImage& i) { i.LensDistortion(40, 30, 4, 0, 0, 0x00FFFFFF); }},
      {"Lens far", [](CImage& i) { i.LensDistortion(-100, 100, -100, 517, 389, 0x00102030); }},
  };
  // Smooth ramps with noise, so that a sample moved across a step changes bytes.
  ExpectLanesMatchPlain(cases, [](Fmt f) { return NoisyRamps(f, 517, 389, 99, 2, 3, 63); });
}

}  // namespace
