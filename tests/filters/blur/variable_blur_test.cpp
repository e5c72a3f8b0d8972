// The variable blur against a plain two-pass mean worked out here, the box blur it
// becomes under a white map, the map's stretch and tiling, and the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "filters/blur_fixture.h"
#include "filters/map_picture.h"
#include "filters/frame_checks.h"
#include "filters/map_filters_fixture.h"

namespace {

using blurtest::Canvas;
using maptest::MakeMap;

constexpr const char* kCaption = "变径模糊";

// The operation by its definition: each mean summed pixel by pixel over the clamped
// window, vertical then horizontal, truncated; blended by the mask. `g` is the map.
std::vector<uint8_t> Reference(Canvas& c, const std::function<int32_t(int32_t, int32_t)>& g, int32_t rx, int32_t ry,
                               const std::function<int32_t(int32_t, int32_t)>& mask) {
  const int32_t w = c.Img.Width(), h = c.Img.Height(), bpp = c.Bpp(), stride = c.Img.Stride();
  const std::vector<uint8_t> src = c.Bytes();
  std::vector<uint8_t> mid = src, out = src;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int64_t r = std::max<int64_t>(0, int64_t(g(x, y)) * ry / 100);
      for (int32_t k = 0; k < bpp; ++k) {
        int64_t sum = 0;
        for (int64_t d = -r; d <= r; ++d) sum += src[size_t(std::clamp<int64_t>(y + d, 0, h - 1) * stride + x * bpp + k)];
        mid[size_t(y * stride + x * bpp + k)] = uint8_t(sum / (2 * r + 1));
      }
    }
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int64_t r = std::max<int64_t>(0, int64_t(g(x, y)) * rx / 100);
      const int32_t m = mask(x, y);
      for (int32_t k = 0; k < bpp; ++k) {
        int64_t sum = 0;
        for (int64_t d = -r; d <= r; ++d) sum += mid[size_t(y * stride + std::clamp<int64_t>(x + d, 0, w - 1) * bpp + k)];
        const int32_t v = int32_t(sum / (2 * r + 1)), old = src[size_t(y * stride + x * bpp + k)];
        out[size_t(y * stride + x * bpp + k)] = uint8_t(old + (v - old) * m / 255);
      }
    }
  return out;
}

TEST(VariableBlur, MatchesThePlainMeanOverEveryMapFormatAndMask) {
  struct Case {
    int32_t MapW, MapH, MapBits;
    bool Stretch;
    int32_t Rx, Ry;
  };
  const Case cases[] = {
      {5, 4, 8, true, 3, 5}, {5, 4, 8, false, 4, 2}, {40, 3, 24, true, 2, 6}, {3, 2, 32, false, 6, 0},
      {1, 1, 24, false, 500, 500}, {23, 17, 8, false, 0, 3},
  };
  auto inside = [](int32_t x, int32_t y) { return (x + 2 * y) % 7 == 0 ? 0 : (x * 37 + y * 11) % 256; };
  for (int32_t bits : {8, 24, 32})
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << bits << " bits, map " << k.MapW << "x" << k.MapH << "x" << k.MapBits);
      Canvas c(23, 17, bits);
      c.Noise(uint32_t(bits + k.MapW));
      c.Select(inside);
      CImagePtr map = MakeMap(k.MapW, k.MapH, k.MapBits, [](int32_t x, int32_t y, int32_t ch) {
        return uint8_t((x * 53 + y * 91 + ch * 40) % 256);
      });
      CImagePtr grey = map->CloneImage();
      grey->ChangeToGrayMode(0);
      const auto g = [&](int32_t x, int32_t y) { return int32_t(maptest::MapByte(*grey, 23, 17, k.Stretch, x, y, 0)); };
      const std::vector<uint8_t> expected = Reference(c, g, k.Rx, k.Ry, inside);
      EXPECT_FALSE(c.Img.VariableBlur(*map, k.Rx, k.Ry, k.Stretch));
      EXPECT_EQ(map->PixelFormat(), PixelFormat8bppGray);  // turned grey in place
      EXPECT_EQ(c.Bytes(), expected);
      EXPECT_EQ(c.Log.Steps(), 1);
    }
}

// With a white map and equal percentages every pixel has the radius 255 x pct / 100: the
// box blur of that radius where one direction is flat (elsewhere the two truncations
// may lose one level); a black map, 0 % or a horizontal 0 over flat columns change nothing.
TEST(VariableBlur, AWhiteMapIsTheBoxBlurAndABlackMapNothing) {
  auto white = [] { return MakeMap(2, 2, 8, [](int32_t, int32_t, int32_t) { return uint8_t(255); }); };
  for (int32_t bits : {8, 24}) {
    SCOPED_TRACE(bits);
    Canvas rows(31, 29, bits), box(31, 29, bits);
    for (Canvas* c : {&rows, &box})
      for (int32_t y = 0; y < 29; ++y)
        for (int32_t x = 0; x < 31; ++x)
          for (int32_t k = 0; k < c->Bpp(); ++k) c->At(x, y)[k] = uint8_t((y * y * 7 + k * 50) % 256);
    rows.Img.VariableBlur(*white(), 2, 2, true);  // radius 5
    box.Img.BoxBlur(5);
    EXPECT_EQ(rows.Bytes(), box.Bytes());

    Canvas noise(31, 29, bits), noiseBox(31, 29, bits);
    noise.Noise(9);
    noiseBox.Noise(9);
    noise.Img.VariableBlur(*white(), 3, 3, false);  // radius 7
    noiseBox.Img.BoxBlur(7);
    const std::vector<uint8_t> a = noise.Bytes(), b = noiseBox.Bytes();
    int32_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      ASSERT_LE(std::abs(a[i] - b[i]), 1) << i;
      differ += a[i] != b[i];
    }
    EXPECT_LT(differ, int32_t(a.size()) / 2);

    Canvas same(31, 29, bits);
    same.Noise(4);
    const std::vector<uint8_t> before = same.Bytes();
    same.Img.VariableBlur(*MakeMap(3, 3, 24, [](int32_t, int32_t, int32_t) { return uint8_t(0); }), 500, 500, true);
    EXPECT_EQ(same.Bytes(), before);
    same.Img.VariableBlur(*white(), 0, 0, true);
    EXPECT_EQ(same.Bytes(), before);

    Canvas columns(31, 29, bits);
    for (int32_t y = 0; y < 29; ++y)
      for (int32_t x = 0; x < 31; ++x)
        for (int32_t k = 0; k < columns.Bpp(); ++k) columns.At(x, y)[k] = uint8_t(x * 8 + k);
    const std::vector<uint8_t> flat = columns.Bytes();
    columns.Img.VariableBlur(*white(), 0, 100, true);
    EXPECT_EQ(columns.Bytes(), flat);
  }
}

// A 3 x 2 map repeats from the top-left corner across twice and three times its width
// (the third copy's last column reaching the edge exactly); stretched, one copy fills
// the map with each pixel the one under its centre.
TEST(VariableBlur, TheMapRepeatsOrStretchesToTheImage) {
  CImagePtr pic = MakeMap(3, 2, 8, [](int32_t x, int32_t y, int32_t) { return uint8_t(10 * x + 100 * y); });
  for (const auto& [w, h, stretch] : {std::tuple{6, 4, false}, std::tuple{9, 5, false}, std::tuple{7, 5, true},
                                      std::tuple{2, 1, true}, std::tuple{4001, 3, false}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h << " " << stretch);
    const MapPicture map(*pic, w, h, 8, stretch);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        ASSERT_EQ(map.Row(y)[map.Column(x)], maptest::MapByte(*pic, w, h, stretch, x, y, 0)) << x << "," << y;
  }
  // A picture of the wrong format reads as black.
  CImagePtr colour = MakeMap(2, 2, 24, [](int32_t, int32_t, int32_t) { return uint8_t(200); });
  const MapPicture black(*colour, 5, 5, 8, false);
  EXPECT_EQ(black.Row(4)[black.Column(4)], 0);
}

TEST(VariableBlur, TheFrameAndFarOutValues) {
  auto map = [] { return MakeMap(4, 3, 24, [](int32_t x, int32_t y, int32_t k) { return uint8_t(x * 60 + y * 20 + k); }); };
  blurtest::ExpectRefusal(kCaption, [&](CImage& i) { return i.VariableBlur(*map(), 50, 50, true); });
  blurtest::ExpectOtherFormatsUntouched(kCaption, [&](CImage& i) { return i.VariableBlur(*map(), 50, 50, true); },
                                        false);
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  std::vector<blurtest::FilterRun> runs;
  const std::pair<int32_t, int32_t> percentages[] = {{500, 500}, {kMax, 1}, {kMin, kMax}, {-3, 0}};
  for (const auto& radii : percentages)
    for (bool stretch : {false, true})
      runs.push_back([=](CImage& i) { return i.VariableBlur(*map(), radii.first, radii.second, stretch); });
  // Maps of one pixel, of another format with clear alpha, and without pixels.
  runs.push_back([](CImage& i) {
    return i.VariableBlur(*MakeMap(1, 1, 8, [](int32_t, int32_t, int32_t) { return uint8_t(255); }), 500, 500, false);
  });
  runs.push_back([](CImage& i) {
    const auto clear = [](int32_t x, int32_t, int32_t k) { return uint8_t(k == 3 ? 0 : x * 90); };
    return i.VariableBlur(*MakeMap(3, 5, 32, clear), 80, 80, true);
  });
  runs.push_back([](CImage& i) {
    CImage empty;
    return i.VariableBlur(empty, 80, 80, true);
  });
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(runs);
  blurtest::ExpectSameBytesOnAnyThreadCount(
      "variable blur", [&](CImage& i) { return i.VariableBlur(*map(), 20, 30, true); }, false);
}

}  // namespace
