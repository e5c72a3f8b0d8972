/*
 * Checks the difference-clouds filter, which takes the distance |cloud - old| in each colour
 * channel and blends it in under the selection mask. Expected clouds come from cloudref, whose
 * noise total is turned into a share t = (total + 1) / 2 between the two colours. The tests fill a
 * Canvas, copy it into a Before where the old pixels are needed later, run the filter and compare
 * pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "filters/cloud_reference.h"
#include "platform/colors.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

constexpr COLORREF kBlack = 0, kWhite = 0x00FFFFFF;

TEST(DifferentClouds, CentreTurnsBlackIntoMidGreyAndWhiteJustBelow) {
  for (int32_t bits : stylizetest::kBits)
    for (uint8_t old : {0, 255}) {
      Canvas c(8, 6, bits);
      std::fill(c.Img.Pointer(), c.Img.Pointer() + c.Img.Stride() * 6, old);
      EXPECT_TRUE(c.Img.DifferentClouds(90, kBlack, kWhite));
      // The noise is 0 at the middle pixel (4, 3) of 8 x 6, so t is 0.5 and the cloud 127.5 rounds
      // to 128. Over black that leaves 128, over white |128 - 255| = 127.
      for (int32_t k = 0; k < (bits == 8 ? 1 : 3); ++k) EXPECT_EQ(c.At(4, 3)[k], old == 0 ? 128 : 127) << bits;
      if (bits == 32) {
        EXPECT_EQ(c.At(4, 3)[3], old);
      }
    }
}

// A whole 256 x 256 render, black to white, on a black picture: every pixel is the cloud
// colour of the step-by-step single-precision noise.
TEST(DifferentClouds, BlackToWhiteRenderOf256SquareIsTheCloudPattern) {
  for (int32_t bits : stylizetest::kBits) {
    Canvas c(256, 256, bits);
    std::fill(c.Img.Pointer(), c.Img.Pointer() + c.Img.Stride() * 256, uint8_t(0));
    const Before old(c);
    ASSERT_TRUE(c.Img.DifferentClouds(61, kBlack, kWhite));
    stylizetest::ExpectResult(
        c, old, bits == 8 ? 1 : 3,
        [](int32_t x, int32_t y, int32_t) {
          return cloudref::Channel((cloudref::Total(x, y, 256, 256, 61, 250, 0.5f, true, false) + 1.0f) * 0.5f, 0, 255);
        },
        [](int32_t, int32_t) { return 255; }, "bits " + std::to_string(bits));
  }
}

TEST(DifferentClouds, DistanceToTheCloudColourUnderTheMask) {
  const COLORREF back = platform::Rgb(200, 30, 0), fore = platform::Rgb(10, 250, 160);
  // COLORREF keeps red in its low byte while pixels run blue first, hence the reversed order.
  // 8-bit images are compared at k 0 alone and so expect the blue components, 0 to 160.
  const int32_t backC[3] = {0, 30, 200}, foreC[3] = {160, 250, 10};  // blue, green, red
  for (int32_t bits : stylizetest::kBits)
    for (bool soft : {false, true}) {
      Canvas c(15, 10, bits);
      c.Noise(uint32_t(bits * 7 + soft));
      if (soft) c.Select(stylizetest::SoftMask);
      const Before old(c);
      EXPECT_TRUE(c.Img.DifferentClouds(33, back, fore));
      stylizetest::ExpectResult(
          c, old, bits == 8 ? 1 : 3,
          [&](int32_t x, int32_t y, int32_t k) {
            const float t = (cloudref::Total(x, y, 15, 10, 33, 250, 0.5f, true, false) + 1.0f) * 0.5f;
            return std::abs(cloudref::Channel(t, backC[k], foreC[k]) - old.At(x, y, k));
          },
          [&](int32_t x, int32_t y) { return soft ? stylizetest::SoftMask(x, y) : 255; },
          "bits " + std::to_string(bits));
      EXPECT_EQ(c.Log.Entries[0].Name, "分层云彩");
    }
}

TEST(DifferentClouds, PinnedValues) {
  // One cloud colour everywhere (both colours alike): old 200 under cloud 50 at m 128.
  Canvas c(3, 1, 24);
  std::fill(c.Img.Pointer(), c.Img.Pointer() + 9, 200);
  c.Select([](int32_t x, int32_t) { return x == 1 ? 128 : 255; });
  const COLORREF grey50 = platform::Rgb(50, 50, 50);
  c.Img.DifferentClouds(0, grey50, grey50);
  // The full distance is |50 - 200| = 150; at mask 128 the pixel becomes 200 + (150 - 200) x 128 /
  // 255 = 174.9, so 175.
  EXPECT_EQ(c.At(1, 0)[0], 175);
  EXPECT_EQ(c.At(0, 0)[1], 150);
  // Grey images read the blue components: red to blue is black to white, red alone 0.
  Canvas a(10, 6, 8), b(10, 6, 8), d(10, 6, 8);
  a.Noise(2);
  b.Noise(2);
  d.Noise(2);
  const std::vector<uint8_t> before = d.Bytes();
  a.Img.DifferentClouds(7, platform::Rgb(255, 0, 0), platform::Rgb(0, 0, 255));
  b.Img.DifferentClouds(7, kBlack, kWhite);
  // Both blue components are 0, so the cloud is 0 throughout and |0 - old| gives the old bytes
  // back.
  d.Img.DifferentClouds(7, platform::Rgb(255, 0, 0), platform::Rgb(255, 0, 0));
  EXPECT_EQ(a.Bytes(), b.Bytes());
  EXPECT_EQ(d.Bytes(), before);
}

TEST(DifferentClouds, EventsCarryTheImagesInnerCallFlag) {
  Canvas c(4, 4, 24);
  c.Img.SetInnerCall(true);
  c.Img.DifferentClouds(1, kBlack, kWhite);
  // An ASSERT, because the lines below index both entries and would read past the end of a shorter
  // log.
  ASSERT_EQ(c.Log.Entries.size(), 2u);
  EXPECT_TRUE(c.Log.Entries[0].Inner);
  EXPECT_TRUE(c.Log.Entries[1].Inner);
}

}  // namespace
