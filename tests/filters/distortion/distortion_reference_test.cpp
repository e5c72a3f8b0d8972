// The distortions against numpy's evaluation of their mappings resampled by OpenCV's
// remap, or by the ripple's and the lens's cubic kernels written out in floating point
// (tests/fixtures/distort, see make_distort_fixtures.py there). The fixed-point samplers
// truncate each sample and the average, so a byte may lie up to 2 below the rounded
// floating-point value (and 1 above it, from the peer's 5-bit weights).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "filters/blur_fixture.h"
#include "filters/stylize_fixture.h"

namespace {

using blurtest::Canvas;

constexpr int32_t kW = 40, kH = 30;

struct Case {
  const char* Fixture;
  std::function<bool(CImage&)> Run;
};

TEST(DistortionReference, MappingsMatchAnIndependentEvaluation) {
  const Case cases[] = {
      {"wave_8_6_30_17_12", [](CImage& i) { return i.Wave(8, 6, 30, false, 17, 12); }},
      {"wave_reflect_2_5_0_20_15", [](CImage& i) { return i.Wave(2, 5, 0, true, 20, 15); }},
      {"polar_45_r2p", [](CImage& i) { return i.Polar(45, true); }},
      {"polar_45_p2r", [](CImage& i) { return i.Polar(45, false); }},
      {"pinch_80_20_15", [](CImage& i) { return i.Pinch(80, 20, 15); }},
      {"pinch_-60_14_18", [](CImage& i) { return i.Pinch(-60, 14, 18); }},
      {"twist_30_100_20_15", [](CImage& i) { return i.Twist(30, 100, 20, 15); }},
      {"twist_-50_150_22_10", [](CImage& i) { return i.Twist(-50, 150, 22, 10); }},
      {"kaleidoscope_5_45_0_1_20_15", [](CImage& i) { return i.Kaleidoscope(5, 45, 0, 1, 20, 15); }},
      {"kaleidoscope_3_10_8_0_15_12", [](CImage& i) { return i.Kaleidoscope(3, 10, 8, 0, 15, 12); }},
      {"ripple_5_7_30_h_triangle_wrap", [](CImage& i) { return i.Ripple(5, 7, 30, 0, 0, 0); }},
      {"ripple_6_11_90_v_sine_repeat", [](CImage& i) { return i.Ripple(6, 11, 90, 1, 1, 1); }},
      // Centres (20, 15) and (17, 12), as offsets from the middle at half scale.
      {"lens_40_30_4_20_15", [](CImage& i) { return i.LensDistortion(40, 30, 4, 0, 0, platform::Rgb(220, 160, 30)); }},
      {"lens_-60_0_-40_17_12",
       [](CImage& i) { return i.LensDistortion(-60, 0, -40, -6, -6, platform::Rgb(220, 160, 30)); }},
      {"shear_wrap", [](CImage& i) { return i.Shear({{255, 0}, {90, 120}, {0, 255}}, false); }},
      {"shear_repeat", [](CImage& i) { return i.Shear({{60, 0}, {200, 100}, {127, 180}, {20, 255}}, true); }},
      {"tile_210_9_30", [](CImage& i) { return i.Tile(210, 9, 30); }},
      {"tile_180_13_-20", [](CImage& i) { return i.Tile(180, 13, -20); }},
      {"polar_inversion_100_2_wrap_3_-2", [](CImage& i) { return i.PolarInversion(100, 2, 1, 3, -2); }},
      {"polar_inversion_-70_3_repeat_0_0", [](CImage& i) { return i.PolarInversion(-70, 3, 0, 0, 0); }},
  };
  const std::vector<uint8_t> input = stylizetest::ReadFixture("distort/input", size_t(kW * kH * 3));
  for (const Case& t : cases) {
    const std::vector<uint8_t> want = stylizetest::ReadFixture(std::string("distort/") + t.Fixture, input.size());
    Canvas c(kW, kH, 24);
    stylizetest::PutBgr(c, input, [](int32_t) { return uint8_t(255); });
    ASSERT_TRUE(t.Run(c.Img));
    int32_t far = 0, worst = 0;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x)
        for (int32_t k = 0; k < 3; ++k) {
          const int32_t d = c.At(x, y)[k] - want[size_t((y * kW + x) * 3 + k)];
          far += d < -2 || d > 1;
          worst = std::max(worst, std::abs(d));
        }
    EXPECT_LE(far, 0) << t.Fixture << " (worst " << worst << ")";
  }
}

}  // namespace
