// The frame's checks for the procedural renders: refusal, formats without a path,
// far-out parameters on tiny pictures and separate areas, and thread-count invariance.
#include <gtest/gtest.h>

#include <limits>

#include "filters/frame_checks.h"
#include "platform/clock.h"
#include "platform/rnd.h"

namespace {

using blurtest::FilterRun;

// Every fractal run passes this same pair, so the cases differ only in the arguments given to the
// helper.
constexpr double kFixR = -0.81442, kFixI = 0.19633;
// NaN fails every ordered comparison, so a range check that asks whether a value is too small or
// too large lets it through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The lambda captures by value because it outlives this call: the checks keep it and run it on
// pictures of their own.
FilterRun Fractal(double r, double i, double radius, int32_t iterations, int32_t type) {
  return [=](CImage& img) { return img.Fractal(r, i, kFixR, kFixI, radius, iterations, 0x00406080, type); };
}
FilterRun Plasma(double t, int32_t opacity, int32_t blend) {
  return [=](CImage& img) { return img.Plasma(t, opacity, blend); };
}
// With real true the nine bands come from a fixed table and the two colours play no part; with
// false each band takes three random draws between them.
FilterRun Terrain(int32_t slope, bool real, int32_t opacity, int32_t blend) {
  return [=](CImage& img) { return img.Generator2DTerrain(slope, real, opacity, blend, 0x00102030, 0x00F0E0D0); };
}
FilterRun Flare(int32_t x, int32_t y, int32_t scale) { return [=](CImage& img) { return img.LenFlares(x, y, scale); }; }
FilterRun Nova(int32_t radius, int32_t spokes, int32_t hue, int32_t x, int32_t y) {
  return [=](CImage& img) { return img.Nova(0x000080FF, radius, spokes, hue, x, y); };
}

// The arguments are ordinary ones, so a refusal comes from the empty selection and not from a
// parameter.
TEST(ProceduralRenders, RefuseEmptySelections) {
  blurtest::ExpectRefusal("分形", Fractal(0, 0, 2, 100, 0));
  blurtest::ExpectRefusal("五彩缤纷", Plasma(2, 255, 0));
  blurtest::ExpectRefusal("2D地形", Terrain(16, false, 255, 0));
  blurtest::ExpectRefusal("镜头光晕", Flare(5, 5, 100));
  blurtest::ExpectRefusal("超新星", Nova(20, 100, 0, 5, 5));
}

TEST(ProceduralRenders, OtherFormatsAreLeftAlone) {
  blurtest::ExpectOtherFormatsUntouched("分形", Fractal(0, 0, 2, 100, 0), false);
  blurtest::ExpectOtherFormatsUntouched("五彩缤纷", Plasma(2, 255, 0), false);
  blurtest::ExpectOtherFormatsUntouched("2D地形", Terrain(16, false, 255, 0), true);
  blurtest::ExpectOtherFormatsUntouched("镜头光晕", Flare(5, 5, 100), true);
  blurtest::ExpectOtherFormatsUntouched("超新星", Nova(20, 100, 0, 5, 5), false);
  // Grey pictures have a byte a pixel where the flare and the nova write three: both
  // events, not a byte changed (the repeat command may run them there).
  for (const auto& [caption, run, result] : {std::tuple{"镜头光晕", Flare(5, 3, 100), true},
                                             std::tuple{"超新星", Nova(20, 100, 0, 5, 3), false}}) {
    // The centre (5, 3) is the middle of the 11 x 7 picture, so drawing three bytes a pixel here
    // would show in the bytes.
    blurtest::Canvas c(11, 7, 8);
    c.Noise(4);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_EQ(run(c.Img), result) << caption;
    EXPECT_EQ(c.Bytes(), before) << caption;
    // This must stop the test on failure, since the next line reads the first entry and an empty
    // log has none.
    ASSERT_EQ(c.Log.Entries.size(), 2u) << caption;
    EXPECT_EQ(c.Log.Entries[0].Name, caption);
  }
}

TEST(ProceduralRenders, FarOutParametersOnTinyPictures) {
  const int32_t big = std::numeric_limits<int32_t>::max(), small = std::numeric_limits<int32_t>::min();
  // Squaring 1e300 overflows a double to infinity, and negating the smallest int32_t or adding one
  // to the largest overflows too. Types 9 and blends 99 stand beside the ordinary numbers.
  blurtest::ExpectFarOutRunsKeepUnselectedPixels({
      Fractal(0, 0, 2, 0, 0), Fractal(0, 0, 2, big, 3), Fractal(0, 0, 0, 100, 4), Fractal(1e300, -1e300, 1e308, 100, 1),
      Fractal(kNaN, 0, kNaN, 100, 2), Fractal(0, 0, 2, -5, 9),
      Plasma(0, 255, 0), Plasma(1e300, 255, 1), Plasma(kNaN, big, 31), Plasma(-4, 128, 28), Plasma(5, 255, 99),
      Terrain(small, false, 255, 1), Terrain(big, true, 77, 30), Terrain(16, false, -1, 13),
      Flare(0, 0, 0), Flare(big, small, 200), Flare(small, big, big), Flare(-3, 2, -100),
      Nova(0, 0, 0, 0, 0), Nova(small, small, small, big, small), Nova(1, big, big, -40, 3), Nova(big, 1, 360, 2, 2),
  });
}

TEST(ProceduralRenders, SameBytesOnAnyThreadCount) {
  // The terrain reseeds from the clock, so without the freeze two runs could draw different
  // heights and differ for a reason other than threads.
  platform::Clock::FreezeSecondsSinceMidnight(100.25f);
  blurtest::ExpectSameBytesOnAnyThreadCount("fractal", Fractal(-0.5, 0.1, 1.8, 100, 0), false);
  blurtest::ExpectSameBytesOnAnyThreadCount("terrain", Terrain(16, false, 200, 4), false);
  // The freeze is shared by the whole process and would otherwise carry over into later tests.
  platform::Clock::UnfreezeSecondsSinceMidnight();
  blurtest::ExpectSameBytesOnAnyThreadCount("lens flare", Flare(300, 100, 120), false);
  auto seeded = [](FilterRun run) {
    return [run](CImage& img) {
      // Seeding belongs inside the run: seeded once outside, a second run would go on from where
      // the first left the generator and draw other numbers.
      platform::Rnd::Seed(31);
      return run(img);
    };
  };
  blurtest::ExpectSameBytesOnAnyThreadCount("plasma", seeded(Plasma(2, 180, 15)), false);
  blurtest::ExpectSameBytesOnAnyThreadCount("nova", seeded(Nova(30, 200, 90, 400, 120)), false);
}

}  // namespace
