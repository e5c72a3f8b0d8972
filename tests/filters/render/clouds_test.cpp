/*
 * Renders clouds, difference clouds and fire on small canvases and compares the bytes with a
 * step-by-step noise reference, with a second run, or with the picture before the run. The
 * reference gives a value per pixel, which is turned into a channel between the back and fore
 * colours and then weighted by the selection mask. The blend arithmetic is also tested alone
 * through BlendCompositing, with no noise involved. The remaining tests hold the edges: clamped
 * parameters, blend codes without a result, unsupported formats, empty selections, tiny pictures,
 * and equal bytes for equal seeds and for different thread counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "filters/cloud_reference.h"
#include "filters/render/blend_compositing.h"
#include "image/ops/thread_pool.h"
#include "image/utility_blend.h"
#include "platform/colors.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

constexpr COLORREF kBlack = 0, kWhite = 0x00FFFFFF;

// The step-by-step cloud value of a pixel of `c` for the clouds operation.
double CloudT(const Canvas& c, int32_t x, int32_t y, int32_t seed, int32_t d, double persistence, bool grey) {
  // Moves the noise total from the range -1 to 1 onto 0 to 1, where 0 stands for the back colour
  // and 1 for the fore colour. A total of 0 gives 0.5.
  return (cloudref::Total(x, y, c.Img.Width(), c.Img.Height(), seed, d, persistence, grey, false) + 1) * 0.5;
}

TEST(Clouds, CentreOfBlackToWhiteCloudsIsMidGrey) {
  for (int32_t bits : stylizetest::kBits) {
    Canvas c(6, 4, bits);
    c.Noise(3);
    EXPECT_TRUE(c.Img.Clouds(250, 0.5f, 17, 255, 0, kBlack, kWhite));
    // Pixel (3, 2) is half the width and half the height of the 6 x 4 picture. A value of 0.5
    // between 0 and 255 is 127.5, and the byte expected is 128.
    for (int32_t k = 0; k < (bits == 8 ? 1 : 3); ++k) EXPECT_EQ(c.At(3, 2)[k], 128) << bits;
    ASSERT_EQ(c.Log.Entries.size(), 2u);
    EXPECT_EQ(c.Log.Entries[0].Name, "云");
    EXPECT_EQ(c.Log.Entries[1].Kind, 0);
  }
}

// A whole 256 x 256 render, black to white, normal blend, full opacity: every pixel is the
// cloud colour of the step-by-step noise, for the cubic (colour) and quintic (grey) fades.
TEST(Clouds, BlackToWhiteRenderOf256SquareIsTheCloudPattern) {
  for (int32_t bits : stylizetest::kBits) {
    Canvas c(256, 256, bits);
    const Before old(c);
    ASSERT_TRUE(c.Img.Clouds(250, 0.5f, 128, 255, 0, kBlack, kWhite));
    stylizetest::ExpectResult(
        c, old, bits == 8 ? 1 : 3,
        [&](int32_t x, int32_t y, int32_t) { return cloudref::Channel(CloudT(c, x, y, 128, 250, 0.5, bits == 8), 0, 255); },
        [](int32_t, int32_t) { return 255; }, "bits " + std::to_string(bits));
  }
}

TEST(Clouds, NormalBlendIsTheCloudColourUnderTheMask) {
  const COLORREF back = platform::Rgb(20, 200, 90), fore = platform::Rgb(240, 10, 130);
  for (int32_t bits : stylizetest::kBits)
    for (bool soft : {false, true}) {
      Canvas c(15, 10, bits);
      c.Noise(uint32_t(bits + soft));
      if (soft) c.Select(stylizetest::SoftMask);
      const Before old(c);
      EXPECT_TRUE(c.Img.Clouds(9, 0.8f, 200, 255, 0, back, fore));
      const int32_t backC[3] = {90, 200, 20}, foreC[3] = {130, 10, 240};  // blue, green, red
      stylizetest::ExpectResult(
          c, old, bits == 8 ? 1 : 3,
          [&](int32_t x, int32_t y, int32_t k) {
            // The filter takes its persistence as a float, and 0.8f is not exactly 0.8. Widening
            // the same float gives the reference the same number; a plain 0.8 could move a pixel
            // across a rounding border.
            return cloudref::Channel(CloudT(c, x, y, 200, 9, double(0.8f), bits == 8), backC[k], foreC[k]);
          },
          [&](int32_t x, int32_t y) { return soft ? stylizetest::SoftMask(x, y) : 255; },
          "bits " + std::to_string(bits));
    }
}

TEST(Clouds, ParametersOutsideTheirRangesAreClamped) {
  struct Case {
    int32_t Scale;
    float Power;
    int32_t SameScale;
    float SamePower;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Scale is held to 2 to 1000 and power to 0 to 1. NaN fails ordinary comparisons, so a clamp has
  // to deal with it on purpose; here it must act as 0.
  const Case cases[] = {{0, 0.5f, 2, 0.5f},     {1, 0.5f, 2, 0.5f},   {5000, 0.5f, 1000, 0.5f},
                        {-70000, 0.5f, 2, 0.5f}, {40, -1.0f, 40, 0.0f}, {40, 2.0f, 40, 1.0f},
                        {40, nan, 40, 0.0f},     {40, 1e30f, 40, 1.0f}};
  for (const Case& k : cases) {
    Canvas a(40, 30, 24), b(40, 30, 24);
    a.Img.Clouds(k.Scale, k.Power, 3, 255, 0, kBlack, kWhite);
    b.Img.Clouds(k.SameScale, k.SamePower, 3, 255, 0, kBlack, kWhite);
    EXPECT_EQ(a.Bytes(), b.Bytes()) << k.Scale << " " << k.Power;
  }
}

TEST(Clouds, CompositingArithmetic) {
  struct Case {
    int32_t Blend, Opacity, Old, New, M, Expected;
  };
  // The change is truncated towards zero before it is added: from 10 to 0 at mask 100, -1000 / 255
  // gives -3 and so 7. In the last row mode 23 turns 200 and 50 into 150; opacity 128 cuts the
  // change of -50 to -25, and mask 128 cuts that to -12, leaving 188.
  const Case cases[] = {
      {0, 255, 10, 0, 100, 7},    {0, 255, 0, 255, 128, 128}, {0, 255, 255, 0, 128, 127},
      {0, 128, 0, 255, 255, 128}, {0, 0, 40, 255, 255, 40},   {0, 255, 200, 0, 100, 122},
      {23, 255, 200, 50, 255, 150}, {23, 128, 200, 50, 128, 188},
  };
  for (const Case& k : cases)
    for (bool grey : {false, true}) {
      const BlendCompositing step(k.Blend, uint8_t(k.Opacity), grey);
      uint8_t px[3] = {uint8_t(k.Old), uint8_t(k.Old), uint8_t(k.Old)};
      if (grey) step.Grey(k.New, px, k.M);
      else step.Colour(k.New, k.New, k.New, px, k.M);
      EXPECT_EQ(px[0], k.Expected) << k.Blend << " " << k.Old << " " << k.New << " " << k.M;
    }
}

TEST(Clouds, WholeColourModesAndCodesWithoutATable) {
  // Colours go in and come out as red, green, blue, while the pixel is stored blue first, hence
  // the reversed indices on both sides.
  auto colour = [](int32_t blend, std::vector<int32_t> old, std::vector<int32_t> top) {
    const BlendCompositing step(blend, 255, false);
    uint8_t px[3] = {uint8_t(old[2]), uint8_t(old[1]), uint8_t(old[0])};
    step.Colour(top[0], top[1], top[2], px, 255);
    return std::vector<int32_t>{px[2], px[1], px[0]};
  };
  // Darker and lighter colour compare r + 2g + b; equal sums take the new colour.
  EXPECT_EQ(colour(7, {10, 20, 30}, {40, 10, 20}), (std::vector<int32_t>{40, 10, 20}));
  // Both sums are 80: 10 + 40 + 30 and 40 + 20 + 20. In the next pair the new colour's sum is 250,
  // so mode 7 keeps the old colour and mode 13 takes the new one.
  EXPECT_EQ(colour(13, {10, 20, 30}, {40, 10, 20}), (std::vector<int32_t>{40, 10, 20}));
  EXPECT_EQ(colour(7, {10, 20, 30}, {200, 10, 30}), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(colour(13, {10, 20, 30}, {200, 10, 30}), (std::vector<int32_t>{200, 10, 30}));
  // Hue, saturation, colour and luminosity are the shared whole-colour blends.
  struct Whole {
    int32_t Blend;
    std::function<void(int32_t&, int32_t&, int32_t&)> Want;
  };
  // The old colour is 200, 60, 90 and the new one 20, 180, 40. Modes 30 and 31 call the same
  // BlendColor with the two colours exchanged, so the argument order is all that tells them apart.
  const Whole whole[] = {
      {28, [](int32_t& r, int32_t& g, int32_t& b) { Utility::BlendHue(200, 60, 90, 20, 180, 40, r, g, b); }},
      {29, [](int32_t& r, int32_t& g, int32_t& b) { Utility::BlendSaturation(200, 60, 90, 20, 180, 40, r, g, b); }},
      {30, [](int32_t& r, int32_t& g, int32_t& b) { Utility::BlendColor(20, 180, 40, 200, 60, 90, r, g, b); }},
      {31, [](int32_t& r, int32_t& g, int32_t& b) { Utility::BlendColor(200, 60, 90, 20, 180, 40, r, g, b); }},
  };
  for (const Whole& w : whole) {
    int32_t r = 0, g = 0, b = 0;
    w.Want(r, g, b);
    EXPECT_EQ(colour(w.Blend, {200, 60, 90}, {20, 180, 40}), (std::vector<int32_t>{r, g, b})) << w.Blend;
  }
  // On grey pixels the whole-colour modes act as normal; separators and unknown codes
  // change nothing on any pixel.
  for (int32_t blend : {7, 13, 28, 29, 30, 31}) {
    const BlendCompositing step(blend, 255, true);
    uint8_t px = 90;
    step.Grey(200, &px, 255);
    EXPECT_EQ(px, 200) << blend;
  }
  for (int32_t blend : {2, 8, 14, 22, 27, 32, -1, 1000})
    for (bool grey : {false, true}) EXPECT_TRUE(BlendCompositing(blend, 255, grey).ChangesNothing()) << blend;
}

TEST(Clouds, CodesWithoutAResultLeaveThePictureAlone) {
  struct Case {
    int32_t Bits, Blend;
    uint8_t Opacity;
  };
  // Opacity 0 must behave like a code without a result, even with a valid blend: the run succeeds
  // and logs its step but writes no byte.
  const Case cases[] = {{24, 2, 255}, {32, 27, 255}, {8, 14, 255}, {24, 40, 255}, {8, -3, 255}, {24, 0, 0}, {8, 5, 0}};
  for (const Case& k : cases) {
    Canvas c(9, 7, k.Bits);
    c.Noise(11);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_TRUE(c.Img.Clouds(20, 0.5f, 1, k.Opacity, k.Blend, kBlack, kWhite));
    EXPECT_EQ(c.Bytes(), before) << k.Bits << " " << k.Blend;
    EXPECT_EQ(c.Log.Steps(), 1);
  }
}

TEST(Clouds, GreyImagesTakeTheBlueComponents) {
  Canvas a(12, 8, 8), b(12, 8, 8);
  // The blue bytes of red and blue are 0 and 255, the same as those of black and white, so both
  // runs must agree.
  a.Img.Clouds(15, 0.5f, 9, 255, 0, platform::Rgb(255, 0, 0), platform::Rgb(0, 0, 255));
  b.Img.Clouds(15, 0.5f, 9, 255, 0, kBlack, kWhite);
  EXPECT_EQ(a.Bytes(), b.Bytes());
}

TEST(Clouds, FormatsWithoutAPathAndBadSelections) {
  for (int32_t bits : {1, 4, 16}) {
    Canvas c(9, 5, bits);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_TRUE(c.Img.Clouds(250, 0.5f, 1, 255, 0, kBlack, kWhite)) << bits;
    EXPECT_TRUE(c.Img.DifferentClouds(1, kBlack, kWhite)) << bits;
    EXPECT_TRUE(c.Img.Fires(250, 0.5f, 4, 1)) << bits;
    if (bits != 16) {
      EXPECT_EQ(c.Bytes(), before) << bits;  // the difference clouds walk 16-bit rows a byte a pixel
    }
    EXPECT_EQ(c.Log.Steps(), 3) << bits;
  }
  {
    Canvas c(9, 5, 24);
    // An all-zero mask is refused, unlike an unsupported format: false comes back, no event is
    // logged, and each of the three calls shows one message.
    c.Select([](int32_t, int32_t) { return 0; });
    EXPECT_FALSE(c.Img.Clouds(250, 0.5f, 1, 255, 0, kBlack, kWhite));
    EXPECT_FALSE(c.Img.DifferentClouds(1, kBlack, kWhite));
    EXPECT_FALSE(c.Img.Fires(250, 0.5f, 4, 1));
    EXPECT_TRUE(c.Log.Entries.empty());
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 3u);
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"云\"\"命令,因为所选区域是空的.");
  }
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}})
    for (int32_t bits : stylizetest::kBits) {
      Canvas c(w, h, bits);
      EXPECT_TRUE(c.Img.Clouds(0, 9.0f, 255, 255, 31, kBlack, kWhite));
      EXPECT_TRUE(c.Img.DifferentClouds(255, kWhite, -1));
      EXPECT_TRUE(c.Img.Fires(-5, -9.0f, 1000000000, -77));
      EXPECT_EQ(c.Log.Steps(), 3);
    }
}

TEST(Clouds, AlphaIsKeptAndSeedsRepeat) {
  Canvas a(20, 12, 32), b(20, 12, 32);
  a.Noise(4);
  b.Noise(4);
  const Before old(a);
  // The blends run on top of one another, so a mode that differs between the two pictures can
  // carry into the final comparison.
  for (int32_t blend : {0, 7, 13, 28, 29, 30, 31, 16}) {
    a.Img.Clouds(30, 0.6f, 77, 200, blend, platform::Rgb(9, 80, 200), kWhite);
    b.Img.Clouds(30, 0.6f, 77, 200, blend, platform::Rgb(9, 80, 200), kWhite);
  }
  a.Img.DifferentClouds(12, kBlack, kWhite);
  b.Img.DifferentClouds(12, kBlack, kWhite);
  a.Img.Fires(100, 0.5f, 3, 5);
  // Seeds 5 and 517 must give the same fire, so the fire's seed has to repeat after 512.
  b.Img.Fires(100, 0.5f, 3, 5 + 512);
  EXPECT_EQ(a.Bytes(), b.Bytes());
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(a.At(x, y)[3], old.At(x, y, 3));
}

TEST(CloudRenders, BytesDoNotDependOnTheThreadCount) {
  const std::vector<std::pair<const char*, std::function<void(CImage&)>>> ops = {
      {"clouds", [](CImage& i) { i.Clouds(120, 0.6f, 3, 230, 28, platform::Rgb(10, 90, 200), kWhite); }},
      {"difference clouds", [](CImage& i) { i.DifferentClouds(40, kBlack, platform::Rgb(250, 200, 9)); }},
      {"fire", [](CImage& i) { i.Fires(80, 0.5f, 2, 61); }},
  };
  for (const auto& [name, run] : ops) {
    std::vector<uint8_t> bytes[2];
    for (int t = 0; t < 2; ++t) {
      ThreadPool::SetThreadCount(t == 0 ? 1 : 4);
      Canvas c(1200, 200, 24);
      c.Noise(6);
      // The mask mixes unselected 7 x 5 blocks with ones of varying strength, so the bands meet
      // skipped, partly and fully selected pixels.
      c.Select([](int32_t x, int32_t y) { return (x / 7 + y / 5) % 3 == 0 ? 0 : (x * 3 + y) % 256; });
      run(c.Img);
      bytes[t] = c.Bytes();
    }
    EXPECT_TRUE(bytes[0] == bytes[1]) << name;
  }
  // The thread count is shared by the whole process; without this reset the 4 set above would stay
  // in force for later tests.
  ThreadPool::SetThreadCount(0);
}

}  // namespace
