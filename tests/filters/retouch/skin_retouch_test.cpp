// The Beautify menu's one-step skin smoothing and whitening: their pinned values, the
// rank window against a plain count, and the high-pass smoothing's channel and radius.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "filters/blur_fixture.h"
#include "image/ops/thread_pool.h"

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
  // Pictures wide enough for the 32-byte lanes, their tails and the clipped border
  // columns; radii on both sides of the switch from direct counts to sliding
  // histograms; one thread and several.
  const struct {
    int32_t W, H, Bits, Radius, Threads;
  } cases[] = {
      {17, 11, 24, 0, 1},  {17, 11, 24, 2, 1},  {17, 11, 24, 5, 1},  {17, 11, 24, 40, 1}, {83, 29, 24, 5, 1},
      {83, 29, 24, 7, 4},  {83, 29, 24, 8, 4},  {83, 29, 32, 5, 4},  {83, 29, 32, 3, 1},  {97, 23, 8, 5, 4},
      {97, 23, 8, 1, 1},   {9, 40, 24, 6, 4},   {2, 2, 32, 5, 1},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.W << "x" << t.H << " bits " << t.Bits << " radius " << t.Radius);
    ThreadPool::SetThreadCount(t.Threads);
    Canvas c(t.W, t.H, t.Bits);
    c.Noise(uint32_t(t.Radius * 7 + t.Bits + t.W));
    const int32_t bpp = c.Bpp(), channels = std::min(bpp, 3), stride = c.Img.Stride();
    // The brightening first, then each value against the brightened window.
    const std::vector<uint8_t> before = c.Bytes();
    std::vector<uint8_t> lifted = before;
    for (int32_t y = 0; y < t.H; ++y)
      for (int32_t x = 0; x < t.W; ++x)
        for (int32_t k = 0; k < channels; ++k) {
          uint8_t& v = lifted[size_t(y * stride + x * bpp + k)];
          const double d = v;
          v = uint8_t(std::nearbyint((d - double(v * v) / 255.0) * 0.2 + d));
        }
    int32_t r = t.Radius;
    c.Img.SmoothSkinByReduceNosie(r);
    ThreadPool::SetThreadCount(0);
    for (int32_t y = 0; y < t.H; ++y)
      for (int32_t x = 0; x < t.W; ++x) {
        for (int32_t k = 0; k < channels; ++k) {
          const int32_t v = lifted[size_t(y * stride + x * bpp + k)];
          int32_t below = 0, n = 0;
          for (int32_t wy = std::max(0, y - r); wy <= std::min(t.H - 1, y + r); ++wy)
            for (int32_t wx = std::max(0, x - r); wx <= std::min(t.W - 1, x + r); ++wx, ++n)
              below += lifted[size_t(wy * stride + wx * bpp + k)] <= v;
          const int32_t m = v * below / n;
          ASSERT_EQ(c.At(x, y)[k], std::min(255, v + (v - m) * 26 / 512)) << x << "," << y << " " << k;
        }
        if (bpp == 4) {
          ASSERT_EQ(c.At(x, y)[3], before[size_t(y * stride + x * 4 + 3)]) << x << "," << y;
        }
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
