// The lanes of the distortions against the library: their sine and arc tangents stay
// within the bound the mappings' checks are built on, and every operation that runs
// in lanes gives the bytes of its scalar path, on pictures large enough that many
// samples fall near the sampler's steps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "filters/distortion/lens_distortion_lanes.h"
#include "filters/lane_math.h"
#include "image/cimage.h"
#include "support/lane_sweep.h"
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

// Two blocks of lens distortion's taps at once in 512-bit lanes give the bytes of each
// block on its own: blocks at every start offset from a 64-byte boundary, strides no
// multiple of 64, the last block ending where its memory ends, weights that overshoot
// (sums below 0 and above 255) and plain ones.
TEST(DistortionLanes, LensBlockPairsGiveTheBytesOfSingleBlocks) {
  if (!Simd::At(Simd::kAvx512)) GTEST_SKIP() << "no 512-bit lanes on this processor";
#ifdef TL_HAVE_LANES
  std::mt19937 gen(20261218);
  std::uniform_real_distribution<double> weight(-0.6, 1.4);
  for (const int32_t bpp : {3, 4})
    for (int32_t offset = 0; offset < lanesweep::kLine; ++offset) {
      const int64_t stride = 4 * bpp + 3 + offset * 7;
      const size_t size = size_t(stride) * 3 + size_t(4 * bpp);
      const lanesweep::Block a(size, offset), b(size, (offset * 5) % lanesweep::kLine);
      lanesweep::FillRuns(a.data(), size, uint32_t(offset * 2 + bpp));
      lanesweep::FillRuns(b.data(), size, uint32_t(offset * 3 + bpp));
      lensdistortion::Place pa{}, pb{};
      for (int k = 0; k < 4; ++k) {
        pa.Wx[k] = weight(gen), pa.Wy[k] = weight(gen);
        pb.Wx[k] = offset % 3 ? 0.25 : weight(gen), pb.Wy[k] = offset % 2 ? 0.25 : weight(gen);
      }
      uint8_t wantA[4] = {}, wantB[4] = {}, gotA[4] = {}, gotB[4] = {};
      if (bpp == 3) {
        lensdistortion::WeighBlockWide<3>(a.data(), stride, pa.Wx, pa.Wy, wantA);
        lensdistortion::WeighBlockWide<3>(b.data(), stride, pb.Wx, pb.Wy, wantB);
        lensdistortion::WeighTwoBlocksWide<3>(a.data(), b.data(), stride, pa, pb, gotA, gotB);
      } else {
        lensdistortion::WeighBlockWide<4>(a.data(), stride, pa.Wx, pa.Wy, wantA);
        lensdistortion::WeighBlockWide<4>(b.data(), stride, pb.Wx, pb.Wy, wantB);
        lensdistortion::WeighTwoBlocksWide<4>(a.data(), b.data(), stride, pa, pb, gotA, gotB);
      }
      for (int c = 0; c < bpp; ++c) {
        EXPECT_EQ(gotA[c], wantA[c]) << bpp << " bytes, offset " << offset << ", channel " << c;
        EXPECT_EQ(gotB[c], wantB[c]) << bpp << " bytes, offset " << offset << ", channel " << c;
      }
    }
#endif
}

}  // namespace
