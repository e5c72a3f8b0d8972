// Illusion and weave in the wide lanes give the bytes of their plain loops: on a picture
// large enough that many angles fall near a step of the turn table, with the centre on
// the picture (its row and column take the cases' constants), off it and on an edge,
// every format, whole and under a soft selection.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "filters/artistic/illusion_lanes.h"
#include "filters/lane_math.h"
#include "image/cimage.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

PinnedCase IllusionCase(const char* name, int32_t division, int32_t cx, int32_t cy) {
  return {name, [=](CImage& i) {
            int32_t d = division, x = cx, y = cy;
            i.Illusion(d, x, y);
          }};
}

PinnedCase WeaveCase(const char* name, int32_t dx, int32_t dy, int32_t gx, int32_t gy, int32_t back, bool round,
                     bool shade) {
  return {name, [=](CImage& i) {
            int32_t a = dx, b = dy, c = gx, d = gy, e = back;
            bool r = round, s = shade;
            i.Weave(a, b, c, d, e, r, s);
          }};
}

TEST(PaintingLanes, LanesGiveTheBytesOfThePlainLoops) {
  if (!Simd::At(Simd::kAvx2)) GTEST_SKIP() << "no lanes on this processor";
  const std::vector<PinnedCase> cases = {
      IllusionCase("Illusion 10 inside", 10, 258, 194),
      IllusionCase("Illusion 1 corner", 1, 0, 0),
      IllusionCase("Illusion -1 edge", -1, 516, 100),
      IllusionCase("Illusion 2 far", 2, -900, 2000),
      IllusionCase("Illusion huge division", INT_MAX, 101, 300),
      IllusionCase("Illusion 7 odd", -7, 33, 388),
      WeaveCase("Weave round shade", 32, 32, 16, 16, 0x00FFFFFF, true, true),
      WeaveCase("Weave thin", 1, 2, 1, 0, 0x00123456, true, true),
      WeaveCase("Weave shade", 5, 7, 9, 3, 0x00A08020, false, true),
      WeaveCase("Weave plain", 6, 4, 2, 5, 0x00000000, false, false),
  };
  ExpectLanesMatchPlain(cases, [](Fmt f) { return NoisyRamps(f, 517, 389, 99, 2, 3, 63); });
}

#ifdef TL_HAVE_LANES
// The plain step count of illusion, written out: the angle by its cases with the
// truncated pi, the turn, the wrap into one turn and the scale to the table.
double PlainCount(double dx, double dy, double phi) {
  const double pi = 3.1415926535897;
  double a;
  if (dx > 0) a = dy == 0 ? 0.0 : std::atan(dy / dx);
  else if (dy == 0) a = pi;
  else a = (dy > 0 ? 1.0 : -1.0) * (pi - std::atan(std::abs(dy) / std::abs(dx)));
  double theta = a + phi;
  theta -= std::floor(theta * 0.1591549430918955) * 6.28318530717958;
  if (theta < 0) theta += 6.28318530717958;
  return theta * 5215.189175235232;
}

// The largest distance, over whole turns, of the single-precision counts from the plain
// ones: rows and columns of every size, the diagonals, both sides of the reduction and
// near-axis points, several turns.
TL_LANES256 double WorstCountError() {
  std::mt19937_64 gen(11);
  std::uniform_real_distribution<double> unit(-1, 1);
  double worst = 0;
  for (const double phi : {3.14159265358979 / 10, -3.14159265358979, 3.14159265358979 / 2, 1e-9, 0.0}) {
    for (int32_t i = 0; i < 60000; ++i) {
      const double scale = std::pow(10.0, 4 * unit(gen));
      double dy = unit(gen) * scale;
      if (dy == 0) continue;
      const IllusionSteps::RowSteps row = IllusionSteps::MakeRowSteps(dy, phi);
      alignas(32) float dx[8];
      double dxd[8];
      const double ratios[8] = {1.0, -1.0, 0.41421356, -0.41421357, 2.41421356, 1e-7, -3e6, unit(gen) * 50};
      for (int32_t j = 0; j < 8; ++j) {
        dxd[j] = i % 2 ? unit(gen) * scale * 3 : dy * ratios[j] * (1 + 1e-6 * unit(gen));
        dx[j] = float(dxd[j]);
      }
      const IllusionSteps::EightSteps c = IllusionSteps::StepsOfEight(row, _mm256_load_ps(dx));
      alignas(32) int32_t whole[8];
      alignas(32) float fraction[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(whole), c.Whole);
      _mm256_store_ps(fraction, c.Fraction);
      for (int32_t j = 0; j < 8; ++j) {
        if (dxd[j] == 0) continue;
        const double d = std::fmod(std::abs(whole[j] + double(fraction[j]) - PlainCount(dxd[j], dy, phi)), 32768.0);
        worst = std::max(worst, std::min(d, 32768 - d));
      }
    }
  }
  return worst;
}
#endif

// The lanes take a pixel's step where its count lies farther than the bound from a half.
TEST(PaintingLanes, IllusionStepCountsStayWithinTheirBound) {
  if (!Simd::At(Simd::kAvx2)) GTEST_SKIP() << "no lanes on this processor";
#ifdef TL_HAVE_LANES
  const double worst = WorstCountError();
  EXPECT_LT(worst, IllusionSteps::kSingleStepError * 0.75) << worst;
  EXPECT_GT(worst, 0.0);
#endif
}

}  // namespace
