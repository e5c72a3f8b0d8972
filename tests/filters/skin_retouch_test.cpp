// The Beautify menu's one-step skin smoothing and whitening: their pinned values, the
// rank window against a plain count, and the high-pass smoothing's channel and radius.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "blur_fixture.h"

namespace {

using blurtest::Canvas;

void Fill(Canvas& c, uint8_t b, uint8_t g, uint8_t r) {
  for (int32_t y = 0; y < c.Img.Height(); ++y)
    for (int32_t x = 0; x < c.Img.Width(); ++x) {
      uint8_t* p = c.At(x, y);
      p[0] = b, p[1] = g, p[2] = r;
    }
}

TEST(SkinRetouch, PinnedValuesOnFlatPicturesWithTheirEvents) {
  struct Case {
    const char* Caption;
    std::function<bool(CImage&)> Run;
    uint8_t In[3], Out[3];
  };
  auto white = [](CImage& i) {
    int32_t radius = 10;
    return i.FastWhite(radius);
  };
  auto rank = [](CImage& i) {
    int32_t radius = 5;
    return i.SmoothSkinByReduceNosie(radius);
  };
  auto highPass = [](CImage& i) {
    int32_t radius = 3, channel = 1;
    return i.SmoothSkinByHighPass(radius, channel);
  };
  const Case cases[] = {
      {"美白", white, {128, 128, 128}, {160, 160, 160}},
      {"美白", white, {255, 0, 0}, {255, 31, 31}},
      {"美白", white, {255, 255, 255}, {255, 255, 255}},
      {"美白", white, {0, 0, 0}, {0, 0, 0}},
      // Every value is the largest of its window: only the brightening shows.
      {"磨皮", rank, {128, 128, 128}, {141, 141, 141}},
      {"磨皮", rank, {255, 0, 10}, {255, 0, 12}},
      // Flat detail is mid grey, 135 after the three blends: 128 + 23 x 120 / 255.
      {"磨皮", highPass, {128, 128, 128}, {138, 138, 138}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.Caption << " " << int(t.In[0]) << "," << int(t.In[1]) << "," << int(t.In[2]));
    Canvas c(13, 9, 24);
    Fill(c, t.In[0], t.In[1], t.In[2]);
    EXPECT_TRUE(t.Run(c.Img));
    for (int32_t y = 0; y < 9; ++y)
      for (int32_t x = 0; x < 13; ++x)
        for (int32_t k = 0; k < 3; ++k) ASSERT_EQ(c.At(x, y)[k], t.Out[k]) << x << "," << y;
    ASSERT_EQ(c.Log.Entries.size(), 2u);
    EXPECT_EQ(c.Log.Entries[0].Name, t.Caption);
    EXPECT_EQ(c.Log.Entries[1].Kind, 0);
  }
}

TEST(SkinRetouch, RankSmoothingMatchesAPlainWindowCount) {
  for (int32_t radius : {0, 2, 5, 40}) {
    SCOPED_TRACE(radius);
    Canvas c(17, 11, 24);
    c.Noise(uint32_t(radius + 3));
    // The brightening first, then each value against the brightened window.
    std::vector<uint8_t> lifted = c.Bytes();
    for (uint8_t& v : lifted) {
      const double d = v;
      v = uint8_t(std::nearbyint((d - double(v * v) / 255.0) * 0.2 + d));
    }
    int32_t r = radius;
    c.Img.SmoothSkinByReduceNosie(r);
    const int32_t stride = c.Img.Stride();
    for (int32_t y = 0; y < 11; ++y)
      for (int32_t x = 0; x < 17; ++x)
        for (int32_t k = 0; k < 3; ++k) {
          const int32_t v = lifted[size_t(y * stride + x * 3 + k)];
          int32_t below = 0, n = 0;
          for (int32_t wy = std::max(0, y - radius); wy <= std::min(10, y + radius); ++wy)
            for (int32_t wx = std::max(0, x - radius); wx <= std::min(16, x + radius); ++wx, ++n)
              below += lifted[size_t(wy * stride + wx * 3 + k)] <= v;
          const int32_t m = v * below / n;
          ASSERT_EQ(c.At(x, y)[k], std::min(255, v + (v - m) * 26 / 512)) << x << "," << y << " " << k;
        }
  }
}

TEST(SkinRetouch, HighPassSmoothingSteersByTheChosenChannelAndClampsItsRadius) {
  Canvas c(21, 15, 24);
  c.Noise(9);
  // The detail of the red byte alone, made the long way on a grey picture of its own.
  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(21, 15, 8, 0));
  CSelection whole;
  grey.SetSelection(&whole);
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 21; ++x) grey.Pointer()[y * grey.Stride() + x] = c.At(x, y)[2];
  int32_t greyRadius = 300;
  grey.HighPass(greyRadius);
  grey.MinFilters(1, 1);
  Canvas want(21, 15, 24);
  want.Noise(9);
  int32_t radius = 300, channel = 2;
  EXPECT_TRUE(c.Img.SmoothSkinByHighPass(radius, channel));
  EXPECT_EQ(radius, 250);
  auto hardLight = [](int32_t i) { return i < 128 ? i * i / 128 : 255 - (255 - i) * (255 - i) / 128; };
  // Two entries of the lifting curve, enough to tell the channel.
  int32_t changed = 0;
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 21; ++x) {
      const int32_t d = 255 - hardLight(hardLight(hardLight(grey.Pointer()[y * grey.Stride() + x])));
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t v = want.At(x, y)[k];
        ASSERT_GE(c.At(x, y)[k], v);
        changed += c.At(x, y)[k] != v;
        if (v == 128) {
          ASSERT_EQ(c.At(x, y)[k], 128 + 23 * d / 255);
        }
        if (d == 0) {
          ASSERT_EQ(c.At(x, y)[k], v);
        }
      }
    }
  EXPECT_GT(changed, 0);
  grey.SetSelection(nullptr);
}

}  // namespace
