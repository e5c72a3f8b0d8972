/*
 * Checks the nova filter in three stages: the random spokes with their brightness and colour, the
 * angle that places a pixel among them, and the rendered image. The spokes come from
 * platform::Rnd, whose state is shared by the whole program, so a test that needs known draws
 * scripts or seeds it right before the call. Hue walks from spoke to spoke, which makes the result
 * depend on the order of the draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "filters/render/nova_spokes.h"
#include "platform/colors.h"
#include "platform/rnd.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Canvas;

// Keep these digits: the angle cases allow only a few units in the last place, and a fuller pi
// differs by about 9e-14, which is far more.
constexpr double kPi = 3.1415926535897;

TEST(Nova, SpokesWalkTheHue) {
  // Pure red (hue 0, full saturation and value) with a walk of a whole turn: the hue moves
  // by r7 - 0.5 a spoke and wraps once.
  platform::Rnd::ScriptDraws({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.75,   // brightness 0.35, hue 0.25
                              0.0, 0.0, 0.0, 0.0, 0.0, 0.6, 0.0,    // 0.1, hue -0.25 wraps to 0.75
                              0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.95,   // 0.9, hue 1.2 wraps to 0.2
                              0.5});
  // Each spoke takes seven draws. The first six average to the brightness, 2.1 / 6 = 0.35 for the
  // first spoke, and the seventh moves the hue. Hue x 6 then gives sector and fraction: 0.25 is
  // 1.5, sector 1 with f 0.5, where red is 1 - f and green is full.
  const nova::Spokes s = nova::DrawSpokes(platform::Rgb(255, 0, 0), 3, 360);
  // The eighth value of the last row is a spare: finding it unused shows that three spokes took
  // exactly 21 draws.
  EXPECT_EQ(platform::Rnd::ScriptedDrawsLeft(), 1u);
  // Drops the spare value so that it can't leak into a later test's draws.
  platform::Rnd::ScriptDraws({});
  // Sectors 1 (f 0.5), 4 (f 0.5) and 1 (f 0.2).
  EXPECT_NEAR(s.Brightness[0], 0.35f, 1e-6);
  EXPECT_NEAR(s.Brightness[1], 0.1f, 1e-6);
  EXPECT_NEAR(s.Brightness[2], 0.9f, 1e-6);
  EXPECT_NEAR(s.Colour[0].R, 0.5f, 1e-6);
  EXPECT_NEAR(s.Colour[0].G, 1.0f, 1e-6);
  EXPECT_NEAR(s.Colour[0].B, 0.0f, 1e-6);
  EXPECT_NEAR(s.Colour[1].R, 0.5f, 1e-6);
  EXPECT_NEAR(s.Colour[1].G, 0.0f, 1e-6);
  EXPECT_NEAR(s.Colour[1].B, 1.0f, 1e-6);
  EXPECT_NEAR(s.Colour[2].R, 0.8f, 1e-6);
  EXPECT_NEAR(s.Colour[2].G, 1.0f, 1e-6);
  EXPECT_NEAR(s.Colour[2].B, 0.0f, 1e-6);
}

TEST(Nova, NoWalkKeepsTheColourAndGreyStaysGrey) {
  for (COLORREF colour : {platform::Rgb(200, 100, 50), platform::Rgb(10, 30, 240), platform::Rgb(90, 250, 91)}) {
    const nova::Spokes s = nova::DrawSpokes(colour, 40, 0);
    for (const nova::SpokeColour& c : s.Colour) {
      EXPECT_NEAR(c.R * 255, colour & 255, 1e-3);
      EXPECT_NEAR(c.G * 255, (colour >> 8) & 255, 1e-3);
      EXPECT_NEAR(c.B * 255, (colour >> 16) & 255, 1e-3);
    }
  }
  // Grey has saturation 0, so even a walk of a whole turn can't tint it. The loop binds to a data
  // member, which keeps the temporary Spokes alive until the loop ends.
  for (const nova::SpokeColour& c : nova::DrawSpokes(platform::Rgb(120, 120, 120), 40, 360).Colour) {
    EXPECT_FLOAT_EQ(c.R, c.G);
    EXPECT_FLOAT_EQ(c.G, c.B);
  }
}

TEST(Nova, AngleFromTheDownwardDirection) {
  struct Case {
    double U, V, A;
  };
  const double quarter = std::atan(1.0);
  // The angle is atan(U / V) for positive V, moved by half a turn for negative V. Straight up
  // gives +kPi rather than -kPi, and the centre itself, where U / V has no value, gives 0.
  const Case cases[] = {{0, 1, 0},
                        {0, -1, kPi},
                        {1, 0, kPi / 2},
                        {-1, 0, -kPi / 2},
                        {0, 0, 0},
                        {1, 1, quarter},
                        {1, -1, kPi - quarter},
                        {-1, -1, -(kPi - quarter)},
                        {-2, 1, std::atan(-2.0)}};
  for (const Case& k : cases) EXPECT_DOUBLE_EQ(nova::SpokeAngle(k.U, k.V), k.A) << k.U << "," << k.V;
}

TEST(Nova, CoreIsWhiteAndTheFarImageShowsThrough) {
  for (int32_t bits : {24, 32}) {
    Canvas c(41, 31, bits);
    c.Noise(uint32_t(bits));
    const stylizetest::Before old(c);
    platform::Rnd::Seed(5);
    EXPECT_FALSE(c.Img.Nova(platform::Rgb(30, 60, 200), 1, 50, 40, 20, 15));
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(c.At(20, 15)[k], 255) << bits;
    ASSERT_EQ(c.Log.Entries.size(), 2u);
    EXPECT_EQ(c.Log.Entries[0].Name, "超新星");
    // Far from a small core the old colour keeps its share; alpha is never touched.
    for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(c.At(0, 0)[k], old.At(0, 0, k), 20) << bits;
    if (bits == 32) {
      for (int32_t y = 0; y < 31; ++y)
        for (int32_t x = 0; x < 41; ++x) ASSERT_EQ(c.At(x, y)[3], old.At(x, y, 3));
    }
  }
  // One spoke: the light depends on the distance alone, the same in every direction.
  Canvas one(21, 21, 24);
  platform::Rnd::Seed(6);
  one.Img.Nova(platform::Rgb(255, 255, 0), 4, 1, 100, 10, 10);
  // The four points all lie 7 pixels from the centre (10, 10). The canvas gets no noise, because
  // the old colour shows through and would spoil the symmetry.
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(one.At(10, 3)[k], one.At(10, 17)[k]);
    EXPECT_EQ(one.At(3, 10)[k], one.At(17, 10)[k]);
    EXPECT_EQ(one.At(10, 3)[k], one.At(3, 10)[k]);
  }
}

TEST(Nova, SameDrawsSameBytesUnderTheMask) {
  for (int32_t bits : {24, 32}) {
    Canvas whole(15, 10, bits), soft(15, 10, bits);
    whole.Noise(3);
    soft.Noise(3);
    soft.Select(stylizetest::SoftMask);
    const stylizetest::Before old(soft);
    platform::Rnd::Seed(77);
    whole.Img.Nova(platform::Rgb(200, 20, 20), 5, 100, 200, 7, 5);
    // The first run used up draws, so the same seed is set again; otherwise the masked image would
    // have other spokes than the one it is compared with.
    platform::Rnd::Seed(77);
    soft.Img.Nova(platform::Rgb(200, 20, 20), 5, 100, 200, 7, 5);
    stylizetest::ExpectResult(soft, old, 3, [&](int32_t x, int32_t y, int32_t k) { return whole.At(x, y)[k]; },
                              stylizetest::SoftMask, "bits " + std::to_string(bits));
  }
}

}  // namespace
