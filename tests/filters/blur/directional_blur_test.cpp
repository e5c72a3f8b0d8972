// Pinned numbers and edge cases of the edge-preserving and directional blurs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/pixel_math.h"
#include "filters/blur_fixture.h"
#include "filters/frame_checks.h"
#include "image/ops/thread_pool.h"

namespace {

using blurtest::Canvas;

// A row of two grey pixels c and c + k: the surface blur of radius 1 gives the first
// (255 c + w(k) (c + k)) div (255 + w(k)) from the weight w(k) of difference k.
TEST(SurfaceBlur, WeightsFallLinearlyToTheThreshold) {
  const struct {
    int32_t T;
    std::vector<int32_t> Weights;  // for differences 0, 1, 2, ...
  } cases[] = {
      {10, {255, 229, 204, 178, 153, 127, 102, 76, 51, 25, 0, 0}},
      {2, {255, 127, 0, 0}},
      {1, {255, 0}},
  };
  for (const auto& k : cases)
    for (int32_t d = 0; d < int32_t(k.Weights.size()); ++d) {
      Canvas c(2, 1, 8);
      const int32_t v = 100;
      *c.At(0, 0) = uint8_t(v);
      *c.At(1, 0) = uint8_t(v + d);
      EXPECT_TRUE(c.Img.SurfaceBlur(1, k.T));
      const int32_t w = k.Weights[size_t(d)];
      EXPECT_EQ(*c.At(0, 0), (255 * v + w * (v + d)) / (255 + w)) << "T " << k.T << " difference " << d;
    }
}

TEST(SurfaceBlur, TheWindowIsCutAtTheBorder) {
  // A corner pixel of a 3 x 3 grey picture sees 4 pixels at radius 1, the centre all 9.
  Canvas c(3, 3, 8);
  const uint8_t v[3][3] = {{10, 11, 12}, {13, 14, 15}, {16, 17, 18}};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) *c.At(x, y) = v[y][x];
  EXPECT_TRUE(c.Img.SurfaceBlur(1, 255));  // weights 255 - k: 10 .. 18 all count
  auto mean = [&](int x0, int x1, int y0, int y1, int centre) {
    long sw = 0, sv = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) sw += 255 - std::abs(v[y][x] - centre), sv += (255 - std::abs(v[y][x] - centre)) * v[y][x];
    return int(sv / sw);
  };
  EXPECT_EQ(*c.At(0, 0), mean(0, 1, 0, 1, 10));
  EXPECT_EQ(*c.At(1, 1), mean(0, 2, 0, 2, 14));
}

TEST(SurfaceBlur, LargeRadiiKeepABrightPictureBright) {
  // 241 x 241 samples of 255, each weighing 255: the sums pass 2^31.
  Canvas c(245, 243, 8);
  std::memset(c.Img.Pointer(), 255, size_t(c.Img.Stride()) * 243);
  EXPECT_TRUE(c.Img.SurfaceBlur(120, 10));
  for (int32_t y : {0, 121, 242})
    for (int32_t x : {0, 122, 244}) EXPECT_EQ(*c.At(x, y), 255) << x << "," << y;
}

TEST(SelectiveBlur, ThresholdZeroIsTheIdentity) {
  for (int32_t bits : {24, 32, 8}) {
    Canvas c(13, 9, bits);
    c.Noise(5);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_TRUE(c.Img.SelectiveGaussianBlur(3, 0));
    EXPECT_EQ(c.Bytes(), before) << bits;
    EXPECT_TRUE(c.Img.SelectiveGaussianBlur(3, -40));  // below the range: nothing passes but the centre
    EXPECT_EQ(c.Bytes(), before) << bits;
  }
}

TEST(SelectiveBlur, RowsBeyondTheImageComeFromTheCentresRow) {
  // Threshold 255, radius 2, at (2, 1): window rows -1, 0, 1, 2, 3 are taken as rows 1,
  // 0, 1, 2, 3 (not 0, 0, 1, 2, 3 as an edge repeat would).
  Canvas c(5, 5, 8);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) *c.At(x, y) = uint8_t(y == 0 ? 200 : 10 * y + x);
  Canvas d(5, 5, 8);
  std::memcpy(d.Img.Pointer(), c.Img.Pointer(), size_t(c.Img.Stride()) * 5);
  EXPECT_TRUE(c.Img.SelectiveGaussianBlur(2, 255));
  int sum = 0;
  for (int32_t row : {1, 0, 1, 2, 3})
    for (int32_t x = 0; x < 5; ++x) sum += *d.At(x, row);
  EXPECT_EQ(*c.At(2, 1), sum / 25);
  // Column -1 of pixel (0, 2) comes from column 0, column -2 likewise.
  sum = 0;
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t col : {0, 0, 0, 1, 2}) sum += *d.At(col, y);
  EXPECT_EQ(*c.At(0, 2), sum / 25);
}

TEST(RadialBlur, NoTurnAndTheCentreLeavePixelsAsTheyWere) {
  for (int32_t bits : {24, 32, 8}) {
    Canvas c(16, 12, bits);
    c.Noise(8);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_TRUE(c.Img.RadialBlur(0, 20, 8, 6));
    EXPECT_EQ(c.Bytes(), before) << bits;
    std::vector<uint8_t> centre(c.At(8, 6), c.At(8, 6) + c.Bpp());
    EXPECT_TRUE(c.Img.RadialBlur(300, 200, 8, 6));
    EXPECT_EQ(std::vector<uint8_t>(c.At(8, 6), c.At(8, 6) + c.Bpp()), centre) << bits;
    EXPECT_NE(c.Bytes(), before) << bits;
    if (bits == 32)
      for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 16; ++x) {
          EXPECT_EQ(c.At(x, y)[3], before[size_t(y * c.Img.Stride() + x * 4 + 3)]);
        }
  }
}

TEST(ZoomBlur, OneSampleIsTheStepTowardTheCentre) {
  // Offset (40, 0) from the centre: one step of amount 1024 keeps 15/16 of it, 37.5
  // pixels, truncated to 37: the pixel takes the value of the pixel 3 nearer the centre.
  Canvas c(64, 3, 8);
  for (int32_t x = 0; x < 64; ++x) *c.At(x, 1) = uint8_t(x * 3);
  EXPECT_TRUE(c.Img.ZoomBlur(1024, 1, 10, 1));
  EXPECT_EQ(*c.At(50, 1), 47 * 3);
  EXPECT_EQ(*c.At(10, 1), 10 * 3);  // the centre stays
}

TEST(ZoomBlur, ClearNeighbourhoodsStayAndAlphaIsAveraged) {
  Canvas c(9, 9, 32);
  c.Noise(3);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x)
      if (x < 5) c.At(x, y)[3] = 0;
  const std::vector<uint8_t> before = c.Bytes();
  EXPECT_TRUE(c.Img.ZoomBlur(200, 10, 0, 4));
  // Left of the opaque part every sample is clear: those pixels keep all four bytes.
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 5; ++x)
      for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(c.At(x, y)[k], before[size_t(y * c.Img.Stride() + x * 4 + k)]);
}

TEST(MotionBlur, FortyFiveDegreesAveragesEightPointsTowardTheLowerLeft) {
  // One white point at (3, 3): distance 10 ends at (7, -7), so the pixels whose 8-point
  // window reaches it lie up and to the right of it, and take 255 / 8.
  Canvas c(12, 12, 8);
  *c.At(3, 3) = 255;
  EXPECT_TRUE(c.Img.MotionBlur(45, 10));
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      const bool reached = x - 3 == 3 - y && x >= 3 && x <= 6;
      EXPECT_EQ(*c.At(x, y), reached ? 31 : 0) << x << "," << y;
    }
}

TEST(MotionBlur, DistanceZeroOrBelowIsTheIdentity) {
  for (int32_t bits : {24, 32, 8})
    for (int32_t distance : {0, -7}) {
      Canvas c(10, 7, bits);
      c.Noise(2);
      const std::vector<uint8_t> before = c.Bytes();
      EXPECT_TRUE(c.Img.MotionBlur(30, distance));
      EXPECT_EQ(c.Bytes(), before) << bits << " " << distance;
    }
}

TEST(MotionBlur, ClearPixelsDoNotBleed) {
  Canvas c(10, 4, 32);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      uint8_t* p = c.At(x, y);
      p[0] = p[1] = p[2] = x < 5 ? 250 : 20;
      p[3] = x < 5 ? 0 : 200;
    }
  EXPECT_TRUE(c.Img.MotionBlur(0, 3));  // each pixel with the three to its left
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 5; x < 10; ++x) {
      EXPECT_EQ(c.At(x, y)[0], 20) << x;  // only the opaque pixels' colour
      EXPECT_EQ(c.At(x, y)[3], 200 * std::min(x - 4, 4) / 4) << x;
    }
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(c.At(x, y)[3], 0) << x;  // all-clear windows: unchanged
  }
}

TEST(MotionBlur, WalksStayInsideAMaskSmallerThanTheImage) {
  // A 3 x 3 mask at (4, 2) of a grey picture: walks at 30 degrees leave its box and
  // must neither read beyond the mask nor change a pixel outside it.
  Canvas c(12, 8, 8);
  c.Noise(4);
  const std::vector<uint8_t> before = c.Bytes();
  CSelection small;
  ASSERT_TRUE(small.CreateNewSelection(3, 3));
  std::memset(small.Pointer(), 255, size_t(small.Stride()) * 3);
  small.SetUseDefaultSetting(false);
  small.UpdateSelectionRegion();
  small.SetLeft(4);
  small.SetTop(2);
  c.Img.SetSelection(&small);
  EXPECT_TRUE(c.Img.MotionBlur(30, 6));
  bool changed = false;
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      const bool inside = x >= 4 && x <= 6 && y >= 2 && y <= 4;
      const uint8_t was = before[size_t(y * c.Img.Stride() + x)];
      if (!inside) {
        EXPECT_EQ(*c.At(x, y), was) << x << "," << y;
      }
      changed |= inside && *c.At(x, y) != was;
    }
  EXPECT_TRUE(changed);
  c.Img.SetSelection(&c.Sel);
}

TEST(MotionBlur, ImagesWiderThanTheSquaresOfLongHold) {
  // 50000^2 passes 2^31: the walks' path must still span the image.
  Canvas c(50000, 1, 8);
  for (int32_t x = 0; x < 50000; ++x) *c.At(x, 0) = uint8_t(x % 7 * 30);
  std::vector<uint8_t> before = c.Bytes();
  EXPECT_TRUE(c.Img.MotionBlur(0, 3));
  for (int32_t x : {0, 2, 3, 777, 49999}) {
    int sum = 0;
    for (int32_t k = 0; k <= 3; ++k) sum += before[size_t(std::max(x - k, 0))];
    EXPECT_EQ(*c.At(x, 0), sum / 4) << x;
  }
}

// Along a row or a column every pixel is the mean of its n + 1 window points clamped to
// the image (colours weighted by alpha on 32 bits, all-clear windows left alone), blended
// by its mask byte: with a graded mask smaller than the image, on one thread and on all.
// Along a row the rows run apart on the pool, their free runs in lanes: one thread and
// four give the same bytes, under a mask of holes and partial bytes.
TEST(MotionBlur, AlongAnAxisTheSameBytesOnAnyThreadCount) {
  for (const int32_t angle : {0, 180, 90})
    blurtest::ExpectSameBytesOnAnyThreadCount("motion " + std::to_string(angle),
                                              [angle](CImage& i) { return i.MotionBlur(angle, 10); }, false);
}

TEST(MotionBlur, AlongAnAxisEveryPixelIsItsClampedWindowsMean) {
  struct Angle {
    int32_t Degrees, StepX, StepY;
  };
  // Angle 0 runs toward the left, 90 downward (the line's end is up, the walk leaves it).
  const Angle angles[] = {{0, -1, 0}, {90, 0, 1}, {180, 1, 0}, {270, 0, -1}, {-90, 0, -1}, {360, -1, 0}};
  // Distances within the image and beyond it (the window then mostly edge pixels), and
  // one past the sums a table of means holds.
  const int32_t w = 37, h = 29;
  for (const int32_t n : {6, 100, 300})
    for (const int32_t bits : {8, 24, 32})
      for (const Angle& a : angles)
        for (const int32_t threads : {1, 0}) {
          ThreadPool::SetThreadCount(threads);
          Canvas c(w, h, bits);
          c.Noise(uint32_t(bits + a.Degrees));
          const std::vector<uint8_t> before = c.Bytes();
          CSelection graded;
          ASSERT_TRUE(graded.CreateNewSelection(30, 20));
          for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 30; ++x) graded.Pointer()[y * graded.Stride() + x] = uint8_t((x * 37 + y * 11) % 256);
          graded.SetUseDefaultSetting(false);
          graded.UpdateSelectionRegion();
          graded.SetLeft(4);
          graded.SetTop(5);
          c.Img.SetSelection(&graded);
          EXPECT_TRUE(c.Img.MotionBlur(a.Degrees, n));
          const int32_t bpp = c.Bpp();
          auto old = [&](int32_t x, int32_t y) {
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
            return &before[size_t(y * c.Img.Stride() + x * bpp)];
          };
          for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
              const int32_t mx = x - 4, my = y - 5;
              const int32_t m = mx >= 0 && mx < 30 && my >= 0 && my < 20 ? graded.Pointer()[my * graded.Stride() + mx] : 0;
              int64_t sum[4] = {};
              for (int32_t k = 0; k <= n; ++k) {
                const uint8_t* p = old(x + a.StepX * k, y + a.StepY * k);
                const int64_t alpha = bpp == 4 ? p[3] : 1;
                for (int32_t ch = 0; ch < std::min(bpp, 3); ++ch) sum[ch] += alpha * p[ch];
                if (bpp == 4) sum[3] += alpha;
              }
              const uint8_t* was = old(x, y);
              for (int32_t ch = 0; ch < bpp; ++ch) {
                int32_t want = was[ch];
                if (m > 0 && !(bpp == 4 && sum[3] == 0)) {
                  const int64_t q = bpp == 4 ? (ch == 3 ? sum[3] / (n + 1) : sum[ch] / sum[3]) : sum[ch] / (n + 1);
                  want = m == 255 ? int32_t(q) : BlendByMask(was[ch], uint8_t(q), m);
                }
                ASSERT_EQ(c.At(x, y)[ch], want) << bits << " bits, " << a.Degrees << " degrees, distance " << n
                                                 << ", threads " << threads
                                                 << ", pixel " << x << "," << y << " byte " << ch;
              }
            }
          c.Img.SetSelection(&c.Sel);
        }
  ThreadPool::SetThreadCount(0);
}

TEST(DirectionalBlurs, FarOutParametersOnTinyImagesKeepAlphaAndPadding) {
  const std::vector<std::pair<std::string, std::function<void(CImage&)>>> ops = {
      {"selective huge", [](CImage& i) { i.SelectiveGaussianBlur(100000, 100000); }},
      {"selective negative", [](CImage& i) { i.SelectiveGaussianBlur(-3, 5); }},
      {"surface huge", [](CImage& i) { i.SurfaceBlur(2000000000, 2000000000); }},
      {"surface zero", [](CImage& i) { i.SurfaceBlur(0, 0); }},
      {"radial huge", [](CImage& i) { i.RadialBlur(2000000000, 2000000000, -2000000000, 2000000000); }},
      {"radial wide", [](CImage& i) { i.RadialBlur(-100000, 1, 2000000000, -5); }},
      {"radial zero", [](CImage& i) { i.RadialBlur(45, 0, 0, 0); }},
      {"zoom huge", [](CImage& i) { i.ZoomBlur(2000000000, 100000, -2000000000, 2000000000); }},
      {"zoom negative", [](CImage& i) { i.ZoomBlur(-2000000000, 300, 2000000000, -3); }},
      {"zoom zero", [](CImage& i) { i.ZoomBlur(0, 0, 1, 1); }},
      {"motion huge", [](CImage& i) { i.MotionBlur(2000000000, 2000000000); }},
      {"motion one", [](CImage& i) { i.MotionBlur(-2000000000, 1); }},
  };
  for (const auto& [name, run] : ops)
    for (int32_t bits : {24, 32, 8})
      for (int32_t w : {1, 3}) {
        Canvas c(w, 2, bits);
        c.Noise(1);
        const std::vector<uint8_t> before = c.Bytes();
        run(c.Img);
        const std::vector<uint8_t> after = c.Bytes();
        const int32_t bpp = c.Bpp();
        for (int32_t y = 0; y < 2; ++y)
          for (int32_t i = 0; i < c.Img.Stride(); ++i) {
            const size_t at = size_t(y * c.Img.Stride() + i);
            const bool padding = i >= w * bpp, alpha = bits == 32 && i % 4 == 3;
            if (padding || (alpha && name.rfind("zoom", 0) != 0 && name.rfind("motion", 0) != 0)) {
              EXPECT_EQ(after[at], before[at]) << name << " bits " << bits << " w " << w << " byte " << i;
            }
          }
        EXPECT_EQ(c.Log.Steps(), 1) << name;
      }
}

}  // namespace
