/*
 * These tests run the three photo effects (water, blur and inversion) on one sample picture and
 * compare single pixels of the drawn window with the padded picture behind it. A test builds an
 * effect, may script random draws or send pointer events, calls DrawFrame on a fresh window and
 * reads the result through Shown. Padded().At takes row before column, while Shown takes x before
 * y. Scripted draws are shared state outside the effects, so they must be set before the call that
 * uses them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "about_test_support.h"
#include "dialogs/about/blur_effect.h"
#include "dialogs/about/inversion_effect.h"
#include "dialogs/about/water_effect.h"
#include "platform/rnd.h"

namespace {

using namespace about_test;

// Scripted draws outlive the effect that reads them, so an empty script after each test keeps
// leftover values from the next one.
class PhotoEffects : public ::testing::Test {
 protected:
  void TearDown() override { platform::Rnd::ScriptDraws({}); }
};

TEST_F(PhotoEffects, TheSamplePictureLoadsAtTheBoxSize) {
  ASSERT_TRUE(Padded().Loaded());
  // The border repeats the edge pixels.
  EXPECT_EQ(Padded().At(0, 0), Padded().At(1, 1));
  // Row H + 1 and column W + 1 still exist: the padded picture has one extra pixel on all four
  // sides of the W by H box.
  EXPECT_EQ(Padded().At(H + 1, W + 1), Padded().At(H, W));
  EXPECT_EQ(Padded().At(5, 0), Padded().At(5, 1));
  EXPECT_NE(Padded().At(100, 100), Padded().At(300, 400));
}

TEST_F(PhotoEffects, FlatWaterShowsThePaddedPictureUnmoved) {
  WaterEffect water(Photo(), W, H);
  // The first draw picks the cell and the second the height: 0.5 gives 0 here, while 0.0 gives
  // -8000 in the tests below.
  platform::Rnd::ScriptDraws({0.25, 0.5});  // a drop of height 0
  QImage window = Window();
  water.DrawFrame(window);
  // Water reads row j and column x without an offset, so the window's top left pixel is a border
  // pixel. Blur, tested below, skips the border by adding 1 to both.
  for (int32_t j = 0; j < H; ++j)
    for (int32_t x = 0; x < W; ++x) ASSERT_EQ(Shown(window, x, j), Padded().At(j, x)) << x << "," << j;
}

TEST_F(PhotoEffects, TheLastDropLandsOnTheLastCell) {
  WaterEffect water(Photo(), W, H);
  // A draw just below 1 must map to index W * H - 1, not one past the end.
  platform::Rnd::ScriptDraws({0.9999999999, 0.0});
  QImage window = Window();
  water.DrawFrame(window);
  EXPECT_EQ(water.Current()[size_t(W) * H - 1], -8000);
}

TEST_F(PhotoEffects, ThePointerDropsOnlyInsideTheWindow) {
  WaterEffect water(Photo(), W, H);
  platform::Rnd::ScriptDraws({0.0, 0.0, 0.0, 0.0, 0.0});
  // The position is truncated, not rounded: (10.7, 20.2) is column 10, row 20, which is cell 20 *
  // W + 10.
  water.PointerMoved(10.7, 20.2);
  water.PointerMoved(-1, 5);
  // H is the first row below the window, so this checks the exact edge.
  water.PointerMoved(5, H);
  water.PointerMoved(W + 100.0, 1e9);
  EXPECT_EQ(water.Current()[20 * W + 10], -8000);
  // With all draws at 0.0 a further drop would also be -8000, so drops cannot cancel out and the
  // sum shows there was just one.
  int64_t sum = 0;
  for (int32_t v : water.Current()) sum += v;
  EXPECT_EQ(sum, -8000);
}

TEST_F(PhotoEffects, BlurStartsAtTheCornerRadiusAndIsSharpInTheMiddle) {
  BlurEffect blur(Photo(), W, H);
  EXPECT_EQ(blur.EffectAmount(), 77);
  QImage window = Window();
  blur.DrawFrame(window);
  EXPECT_EQ(blur.ShownRadius(), 77);
  EXPECT_NE(Shown(window, 200, 100), Padded().At(101, 201));

  // The radii here agree with a quarter of the distance to the middle, rounded with ties to even:
  // 1.9 / 4 = 0.475 gives 0, and further down (40, 30) is 50 away, where 12.5 gives 12.
  blur.PointerMoved(247.5 + 1.9, 180.5);
  EXPECT_EQ(blur.EffectAmount(), 0);
  blur.DrawFrame(window);
  for (int32_t y = 0; y < H; y += 7)
    for (int32_t x = 0; x < W; x += 5) ASSERT_EQ(Shown(window, x, y), Padded().At(y + 1, x + 1));

  blur.PointerMoved(247.5 + 40, 180.5 + 30);
  EXPECT_EQ(blur.EffectAmount(), 12);
  blur.PointerMoved(1e12, -1e12);  // far outside: a very large radius, clamped by the blur
  blur.DrawFrame(window);
  EXPECT_EQ(blur.ShownRadius(), std::numeric_limits<int32_t>::max());
}

TEST_F(PhotoEffects, InversionStartsInTheMiddleAndItsCentreSamplesThePicture) {
  InversionEffect inversion(Photo(), W, H);
  EXPECT_EQ(inversion.CentreX(), 248);
  EXPECT_EQ(inversion.CentreY(), 180);
  EXPECT_EQ(inversion.EffectAmount(), 6400);
  QImage window = Window();
  inversion.DrawFrame(window);
  EXPECT_EQ(inversion.FrameBits()[180 * W + 248], Padded().At(180, 248));
  // Frame row r is window row H - 1 - r.
  EXPECT_EQ(Shown(window, 248, H - 1 - 180), Padded().At(180, 248));

  // Moving without a press moves the centre and keeps the strength.
  inversion.PointerMoved(30.4, 40.6);
  // The centre follows the pointer rounded to whole pixels, with y counted from the bottom because
  // frame rows run upwards.
  EXPECT_EQ(inversion.CentreX(), 30);
  EXPECT_EQ(inversion.CentreY(), 319);  // rounded (361 - 40.6 - 1) = rounded 319.4
  EXPECT_EQ(inversion.EffectAmount(), 6400);
}

TEST_F(PhotoEffects, InversionOfStrengthZeroFillsWithTheCentresColour) {
  InversionEffect inversion(Photo(), W, H);
  inversion.LeftPressed(10, 10);
  // No distance from the press means strength 0, yet the move also shifts the centre, so the
  // expected colour is read after it.
  inversion.PointerMoved(10, 10);
  ASSERT_EQ(inversion.EffectAmount(), 0);
  const uint32_t centre = Padded().At(inversion.CentreY(), inversion.CentreX());
  QImage window = Window();
  inversion.DrawFrame(window);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) ASSERT_EQ(Shown(window, x, y), centre);

  // After the release the strength stays where the drag left it.
  inversion.PointerMoved(12, 10);
  // Strength is five times the squared drag distance: 2 * 2 * 5 = 20.
  EXPECT_EQ(inversion.EffectAmount(), 20);
  inversion.ButtonReleased();
  inversion.PointerMoved(100, 100);
  EXPECT_EQ(inversion.EffectAmount(), 20);
}

TEST_F(PhotoEffects, ALongDragGivesAHugeStrengthWithoutOverflow) {
  InversionEffect inversion(Photo(), W, H);
  inversion.LeftPressed(0, 0);
  // (30000² + 30000²) * 5 is 9e9, beyond a 32-bit integer, so the strength stops at the maximum.
  inversion.PointerMoved(30000, 30000);
  EXPECT_EQ(inversion.EffectAmount(), std::numeric_limits<int32_t>::max());
  QImage window = Window();
  inversion.DrawFrame(window);
  // The centre lies far outside: every sample is pushed to the picture's corner.
  EXPECT_EQ(Shown(window, 0, 0), Padded().At(H - 1, 0));
  inversion.LeftPressed(0, 0);
  // (2000² + 1000²) * 5 = 25000000, measured from the new press.
  inversion.PointerMoved(2000, 1000);  // 25e6 x 5, well inside 32 bits
  EXPECT_EQ(inversion.EffectAmount(), 25000000);
}

TEST_F(PhotoEffects, ADamagedOrMissingPictureShowsBlack) {
  const std::vector<uint8_t> damaged = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
  for (const std::vector<uint8_t>& bytes : {damaged, std::vector<uint8_t>{}}) {
    // The script is set again in each round because the water effect uses up its two draws.
    platform::Rnd::ScriptDraws({0.25, 0.5});
    WaterEffect water(bytes, W, H);
    InversionEffect inversion(bytes, W, H);
    BlurEffect blur(bytes, W, H);
    for (AboutEffect* effect : std::initializer_list<AboutEffect*>{&water, &inversion, &blur}) {
      QImage window = Window();
      effect->DrawFrame(window);
      EXPECT_TRUE(AllBlack(window));
    }
  }
}

}  // namespace
