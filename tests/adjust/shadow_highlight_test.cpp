// Shadows and highlights: the tones of uniform pictures, the local mean that decides
// them (checked against an independent box filter), the mask blend, the formats, and
// the bytes on one thread and many.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "adjust/haze_box_sums.h"
#include "adjust/shadow_highlight.h"
#include "adjust_test_helpers.h"
#include "image/ops/thread_pool.h"

namespace {

using namespace adjust_test;

struct Shadows {
  int32_t ShadowAmount = 35, ShadowToneRange = 50, ShadowSat = 90;
  int32_t HighLightAmount = 0, HighLightToneRange = 50, HighLightSat = 0;
  int32_t Radius = 30, Correction = 100;
  bool Run(CImage& img) const {
    return img.ShadowHighlight(ShadowAmount, ShadowToneRange, ShadowSat, HighLightAmount, HighLightToneRange,
                               HighLightSat, Radius, Correction, Correction, Correction);
  }
};

int32_t BytesOf(int32_t format) {
  return format == PixelFormat8bppGray ? 1 : format == PixelFormat24bppRGB ? 3 : 4;
}

// A uniform 5 x 4 picture of one grey (alpha 255), run through `op`; its first byte.
int32_t UniformGrey(int32_t format, uint8_t v, const Shadows& op) {
  CImage img;
  EXPECT_TRUE(Make(img, format, 5, 4, [&](int32_t, int32_t, int32_t i) { return uint8_t(i == 3 ? 255 : v); }));
  Selected sel(img);
  EXPECT_TRUE(op.Run(img));
  const int32_t bpp = BytesOf(format);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x)
      for (int32_t c = 0; c < bpp; ++c)
        EXPECT_EQ(img.Pointer()[y * img.Stride() + x * bpp + c], c == 3 ? 255 : img.Pointer()[0]) << "uniform result";
  return img.Pointer()[0];
}

TEST(ShadowHighlight, UniformGreysWithTheDialogDefaults) {
  const std::vector<std::pair<int, int>> cases = {{10, 17},   {30, 37},   {50, 54},  {80, 80},
                                                  {128, 128}, {200, 200}, {255, 255}, {0, 1}};
  for (int32_t format : {PixelFormat24bppRGB, PixelFormat32bppARGB, PixelFormat8bppGray})
    for (const auto& [in, out] : cases)
      for (int32_t radius : {0, 1, 30})
        EXPECT_EQ(UniformGrey(format, uint8_t(in), Shadows{.Radius = radius}), out)
            << "grey " << in << " format " << std::hex << format << std::dec << " radius " << radius;
}

TEST(ShadowHighlight, ColourHighlightAndCorrectionCases) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 3, 3, [](int32_t, int32_t, int32_t i) { return uint8_t(40 + 20 * i); }));
  Selected sel(img);
  ASSERT_TRUE(Shadows{}.Run(img));
  EXPECT_EQ(std::vector<int>(img.Pointer(), img.Pointer() + 3), (std::vector<int>{42, 63, 84}));

  EXPECT_EQ(UniformGrey(PixelFormat24bppRGB, 200, Shadows{.ShadowAmount = 0, .HighLightAmount = 100}), 190);

  // Weights below 60 make the correction weight 0 on every pixel, and with every
  // amount and saturation at 0 nothing acts either: the picture keeps its bytes.
  for (const Shadows& op : {Shadows{.Correction = 59}, Shadows{.ShadowAmount = 0, .ShadowSat = 0, .Correction = 200}}) {
    CImage pic;
    ASSERT_TRUE(Make(pic, PixelFormat24bppRGB, 9, 7, [](int32_t x, int32_t y, int32_t i) { return uint8_t(x * 29 + y * 13 + i * 50); }));
    Selected s2(pic);
    const Snapshot before = Take(pic);
    ASSERT_TRUE(op.Run(pic));
    EXPECT_EQ(Take(pic), before);
  }
}

TEST(ShadowHighlight, WhiteStaysWhiteAndExtremeParametersStayInRange) {
  // Every parameter at its dialog limits: white keeps its value.
  for (int32_t sa : {0, 200})
    for (int32_t ha : {0, 200})
      for (int32_t hs : {0, 100})
        for (int32_t c : {0, 100, 200})
          EXPECT_EQ(UniformGrey(PixelFormat24bppRGB, 255, Shadows{sa, 0, 200, ha, 100, hs, 5, c}), 255);
  // Out-of-range parameters enter the formulas; results stay bytes and nothing breaks.
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 6, 6, [](int32_t x, int32_t y, int32_t i) { return uint8_t(x * 40 + y * 7 + i); }));
  Selected sel(img);
  EXPECT_TRUE((Shadows{INT32_MAX, -5000, INT32_MIN, 100000, 900, 1000000, INT32_MAX, INT32_MAX}).Run(img));
  EXPECT_TRUE((Shadows{-200, 100, 200, 200, 0, 100, -7, -300}).Run(img));
}

TEST(ShadowHighlight, TransparentNeighboursDoNotCount) {
  // Pixel 0: grey 10, opaque; its neighbours grey 200, fully transparent. The
  // alpha-weighted mean is the pixel's own, so it lifts like a uniform grey 10.
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat32bppARGB, 3, 1, [](int32_t x, int32_t, int32_t i) {
    return uint8_t(i == 3 ? (x == 0 ? 255 : 0) : (x == 0 ? 10 : 200));
  }));
  Selected sel(img);
  ASSERT_TRUE(Shadows{.Radius = 1}.Run(img));
  EXPECT_EQ(img.Pointer()[0], 17);
  EXPECT_EQ(img.Pointer()[7], 0) << "alpha untouched";
  // A wholly transparent window uses the pixel's own colour.
  CImage clear;
  ASSERT_TRUE(Make(clear, PixelFormat32bppARGB, 4, 2, [](int32_t, int32_t, int32_t i) { return uint8_t(i == 3 ? 0 : 10); }));
  Selected s2(clear);
  ASSERT_TRUE(Shadows{.Radius = 3}.Run(clear));
  EXPECT_EQ(clear.Pointer()[0], 17);
  EXPECT_EQ(clear.Pointer()[3], 0);
}

TEST(ShadowHighlight, FeatheredMaskBlendsTowardTheOldValue) {
  for (uint8_t m : {uint8_t(0), uint8_t(40), uint8_t(128), uint8_t(255)}) {
    CImage img;
    ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 4, 1, [](int32_t, int32_t, int32_t) { return uint8_t(10); }));
    Selected sel(img);
    sel.Select(img, 0, 0, 2, 0, 255);
    sel.Select(img, 1, 0, 1, 0, m);
    ASSERT_TRUE(Shadows{.Radius = 0}.Run(img));
    EXPECT_EQ(img.Pointer()[0], 17);
    EXPECT_EQ(img.Pointer()[3], 10 + 7 * m / 255) << int(m);
    EXPECT_EQ(img.Pointer()[9], 10) << "outside the selection";
  }
}

TEST(ShadowHighlight, FormatsLeftAloneAndEmptySelection) {
  for (int32_t format : {PixelFormat8bppIndexed, PixelFormat4bppIndexed, PixelFormat16bppRGB565}) {
    CImage img;
    ASSERT_TRUE(Make(img, format, 6, 3, [](int32_t x, int32_t, int32_t) { return uint8_t(x * 20); }));
    Selected sel(img);
    sel.Select(img, 0, 0, 5, 2);
    EventLog log;
    img.AddListener(&log);
    const Snapshot before = Take(img);
    EXPECT_TRUE(Shadows{}.Run(img));
    EXPECT_EQ(Take(img), before);
    EXPECT_EQ(log.Script(), "+阴影/高光 -阴影/高光");
    img.RemoveListener(&log);
  }
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 4, 4, [](int32_t, int32_t, int32_t) { return uint8_t(10); }));
  Selected sel(img);
  sel.Select(img, 0, 0, 3, 3, 0);
  EventLog log;
  img.AddListener(&log);
  test::MessageBoxes().Clear();
  EXPECT_FALSE(Shadows{}.Run(img));
  EXPECT_EQ(log.Script(), "");
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"阴影/高光\"\"命令,因为所选区域是空的.");
  EXPECT_EQ(img.Pointer()[0], 10);
  img.RemoveListener(&log);
}

TEST(ShadowHighlight, TinyPicturesAndRadiiBeyondThem) {
  // A uniform picture has its own grey as the mean of any window, however far the
  // window reaches past the edges: grey 10 lifts to 17 at every radius.
  for (int32_t side : {1, 2, 3})
    for (int32_t radius : {-3, 0, 1, 50, 1 << 20, INT32_MAX})
      for (int32_t format : {PixelFormat24bppRGB, PixelFormat32bppARGB}) {
        CImage img;
        ASSERT_TRUE(Make(img, format, side, side, [](int32_t, int32_t, int32_t i) { return uint8_t(i == 3 ? 255 : 10); }));
        Selected sel(img);
        ASSERT_TRUE(Shadows{.Radius = radius}.Run(img));
        EXPECT_EQ(img.Pointer()[0], 17) << side << " radius " << radius;
        EXPECT_EQ(img.Pointer()[(side - 1) * BytesOf(format) + (side - 1) * img.Stride()], 17);
      }
}

// The window sums against a box filter of replicated edges from another library
// (tests/fixtures/adjust/README.md): the red plane of a 64 x 48 picture.
TEST(ShadowHighlight, BoxMeansMatchAnIndependentBoxFilter) {
  constexpr int32_t w = 64, h = 48;
  std::vector<uint8_t> plane(size_t(w * h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) plane[size_t(y * w + x)] = uint8_t((x * 4 + y) & 255);
  for (int32_t r : {0, 3, 40}) {
    std::ifstream f(std::string(TL_FIXTURES_DIR) + "/adjust/box_mean_r" + std::to_string(r) + ".pgm", std::ios::binary);
    const std::vector<uint8_t> all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GE(all.size(), size_t(w * h));
    const std::vector<uint8_t> want(all.end() - w * h, all.end());
    // The whole plane, and a box inside it (the sums of a selection's bounding box).
    for (const auto& [x0, x1, y0, y1] : {std::array<int32_t, 4>{0, w - 1, 0, h - 1}, std::array<int32_t, 4>{7, 30, 5, 44}}) {
      std::vector<int> got, expect;
      ForEachBoxSum<1>(
          w, h, x0, x1, y0, y1, r, w, [&](int32_t x, int32_t y, BoxSum<1>& v) { v[0] = plane[size_t(y * w + x)]; },
          [&](int32_t x, int32_t y, const BoxSum<1>& s) {
            got.push_back(int(s[0] / BoxArea(r)));
            expect.push_back(want[size_t(y * w + x)]);
          });
      EXPECT_EQ(got, expect) << "radius " << r << " box " << x0 << ".." << x1;
      // The byte form, and the mean of each sum, give the same.
      std::vector<int> bytes;
      const BoxMean mean(BoxArea(r));
      ForEachByteBoxSum<1>(w, h, x0, x1, y0, y1, r, plane.data(), w,
                           [&](int32_t, int32_t, const BoxSum<1>& s) { bytes.push_back(mean(s[0])); });
      EXPECT_EQ(bytes, expect) << "radius " << r << " box " << x0 << ".." << x1;
    }
  }
}

// The quotient of a window sum by the area, around every multiple of the area where a
// rounded reciprocal would cross over, for areas on both sides of the reciprocal's limit.
TEST(ShadowHighlight, BoxMeanIsTheTruncatedQuotient) {
  const int64_t side = (int64_t(1) << 14) + 1;  // an odd side just past 2^28
  for (int64_t area : {int64_t(1), int64_t(9), int64_t(3721), int64_t(16383) * 16383, (int64_t(1) << 28) - 1,
                       int64_t(1) << 28, side * side, BoxArea(kMaxBoxRadius)}) {
    const BoxMean mean(area);
    for (int64_t q = 0; q <= 255; ++q)
      for (int64_t d : {int64_t(-1), int64_t(0), int64_t(1), area / 2}) {
        const int64_t sum = q * area + d;
        if (sum < 0 || sum > 255 * area) continue;
        ASSERT_EQ(int(mean(sum)), int(sum / area)) << "area " << area << " sum " << sum;
      }
  }
}

TEST(ShadowHighlight, SameBytesOnOneThreadAndMany) {
  const auto run = [](int32_t threads, int32_t format) {
    ThreadPool::SetThreadCount(threads);
    CImage img;
    EXPECT_TRUE(Make(img, format, 331, 517, [](int32_t x, int32_t y, int32_t i) { return uint8_t((x * x / 7 + y * 3 + i * 77) & 255); }));
    Selected sel(img);
    sel.Select(img, 3, 2, 320, 510, 200);
    sel.Select(img, 40, 40, 300, 400, 255);
    EXPECT_TRUE((Shadows{80, 60, 120, 50, 40, 30, 9, 150}).Run(img));
    ThreadPool::SetThreadCount(0);
    return Take(img);
  };
  for (int32_t format : {PixelFormat24bppRGB, PixelFormat32bppARGB, PixelFormat8bppGray})
    EXPECT_EQ(run(1, format), run(0, format)) << std::hex << format;
}

// The means measured once on the whole picture and the colour step on them give the
// command's bytes, with or without a selection (whose box the command measures alone);
// a plane of another size or form is refused and the picture left as it was.
TEST(ShadowHighlight, MeansMeasuredOnceGiveTheCommandsBytes) {
  const auto picture = [](CImage& img, int32_t format) {
    return Make(img, format, 97, 61, [](int32_t x, int32_t y, int32_t i) {
      return uint8_t(i == 3 ? (x * 11 + y) & 255 : (x * x / 5 + y * 7 + i * 61) & 255);
    });
  };
  const std::array<int32_t, 10> settings[] = {
      {35, 50, 90, 0, 50, 100, 6, 100, 100, 100},
      {80, 60, 120, 50, 40, 30, 9, 150, 100, 70},
  };
  for (int32_t format : {PixelFormat24bppRGB, PixelFormat32bppARGB, PixelFormat8bppGray})
    for (const auto& v : settings)
      for (const bool part : {false, true}) {
        SCOPED_TRACE(testing::Message() << std::hex << format << std::dec << " amount " << v[0] << " part " << part);
        CImage expected, img;
        ASSERT_TRUE(picture(expected, format) && picture(img, format));
        Selected s1(expected), s2(img);
        if (part) {
          s1.Select(expected, 20, 10, 70, 50, 160);
          s2.Select(img, 20, 10, 70, 50, 160);
        }
        const shadowhighlight::MeansPlane means = shadowhighlight::MeansOf(img, v[6]);
        ASSERT_TRUE(expected.ShadowHighlight(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]));
        const shadowhighlight::Values values{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
        ASSERT_TRUE(shadowhighlight::ShadowHighlightWithMeans(img, values, means));
        EXPECT_EQ(Take(img), Take(expected));
      }
  CImage colour, grey;
  ASSERT_TRUE(picture(colour, PixelFormat24bppRGB) && picture(grey, PixelFormat8bppGray));
  Selected sc(colour), sg(grey);
  const auto before = Take(colour);
  const shadowhighlight::Values values{35, 50, 90, 0, 50, 100, 3, 100, 100, 100};
  EXPECT_FALSE(shadowhighlight::ShadowHighlightWithMeans(colour, values, shadowhighlight::MeansOf(grey, 3)));
  CImage small;
  ASSERT_TRUE(Make(small, PixelFormat24bppRGB, 96, 61, [](int32_t, int32_t, int32_t) { return uint8_t(9); }));
  EXPECT_FALSE(shadowhighlight::ShadowHighlightWithMeans(colour, values, shadowhighlight::MeansOf(small, 3)));
  EXPECT_EQ(Take(colour), before);
  CImage indexed;
  ASSERT_TRUE(Make(indexed, PixelFormat8bppIndexed, 4, 4, [](int32_t, int32_t, int32_t) { return uint8_t(1); }));
  EXPECT_EQ(shadowhighlight::MeansOf(indexed, 3).Bytes, nullptr) << "a format the command leaves alone";
}

}  // namespace
