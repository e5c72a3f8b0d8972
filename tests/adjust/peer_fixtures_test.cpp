// Invert, levels, desaturate, hue turns and gradient maps against what ImageMagick makes of the same pictures
// (tests/fixtures/adjust/README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "adjust_test_helpers.h"

namespace {

using namespace adjust_test;

// The samples of a binary PNM file: its last width x height x channels bytes (the files
// here have plain headers and no comments).
std::vector<uint8_t> Samples(const std::string& name, size_t count) {
  std::ifstream f(std::string(TL_FIXTURES_DIR) + "/adjust/" + name, std::ios::binary);
  const std::vector<uint8_t> all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_GE(all.size(), count) << name;
  if (all.size() < count) return std::vector<uint8_t>(count);
  return std::vector<uint8_t>(all.end() - std::ptrdiff_t(count), all.end());
}

constexpr int32_t kW = 64, kH = 48;

uint8_t ColourByte(int32_t x, int32_t y, int32_t i) {
  if (i == 2) return uint8_t((x * 4 + y) & 255);
  if (i == 1) return uint8_t((y * 5 + x * x / 16) & 255);
  return uint8_t((x * y + 3 * x) & 255);
}

// The picture in red, green, blue order as the PNM files hold it.
std::vector<uint8_t> Rgb(const CImage& img) {
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + x * 3;
      out.insert(out.end(), {p[2], p[1], p[0]});
    }
  return out;
}

TEST(PeerFixtures, TheColourPictureIsTheStoredOne) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, kW, kH, ColourByte));
  EXPECT_EQ(Rgb(img), Samples("colour.ppm", kW * kH * 3));
}

TEST(PeerFixtures, InvertMatchesNegate) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, kW, kH, ColourByte));
  Selected sel(img);
  ASSERT_TRUE(img.Invert());
  EXPECT_EQ(Rgb(img), Samples("negate.ppm", kW * kH * 3));
}

TEST(PeerFixtures, LevelsMatchTheConverterUpToItsRoundingOfHalves) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, kW, kH, ColourByte));
  const std::vector<uint8_t> before = Rgb(img);
  Selected sel(img);
  const ToneTable t = CImage::GetAdjustLevelArray(20, 110, 200, 0, 255, 0, 255);
  ASSERT_TRUE(img.Curve(t, t, t));
  const std::vector<uint8_t> ours = Rgb(img), peer = Samples("level.ppm", kW * kH * 3);
  for (size_t i = 0; i < ours.size(); ++i) {
    const int32_t v = before[i];
    // (v - 20) x 255 / 180 lands on a half: the converter rounds it up, we to even.
    const bool half = v >= 20 && v <= 200 && (v - 20) * 255 % 180 == 90;
    if (half) EXPECT_TRUE(peer[i] == ours[i] || (peer[i] == ours[i] + 1 && ours[i] % 2 == 0)) << i;
    else ASSERT_EQ(ours[i], peer[i]) << "byte " << i << " value " << v;
  }
  // The grey point bends the curve as the converter's gamma does, to the byte.
  CImage ramp;
  ASSERT_TRUE(Make(ramp, PixelFormat8bppGray, 256, 1, [](int32_t x, int32_t, int32_t) { return uint8_t(x); }));
  Selected s2(ramp);
  const ToneTable g = CImage::GetAdjustLevelArray(0, 64, 255, 0, 255, 0, 255);
  ASSERT_TRUE(ramp.Curve(g, g, g));
  EXPECT_EQ(std::vector<uint8_t>(ramp.Pointer(), ramp.Pointer() + 256), Samples("ramp_gamma.pgm", 256));
}

TEST(PeerFixtures, DesaturateIsTheLightnessWithHalvesDown) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, kW, kH, ColourByte));
  const std::vector<uint8_t> before = Rgb(img);
  Selected sel(img);
  ASSERT_TRUE(img.Desaturate());
  const std::vector<uint8_t> ours = Rgb(img), peer = Samples("lightness.pgm", kW * kH);
  for (size_t i = 0; i < peer.size(); ++i) {
    const int32_t r = before[i * 3], g = before[i * 3 + 1], b = before[i * 3 + 2];
    const bool odd = (std::max({r, g, b}) + std::min({r, g, b})) % 2 == 1;
    ASSERT_EQ(ours[i * 3], ours[i * 3 + 1]);
    ASSERT_EQ(ours[i * 3], ours[i * 3 + 2]);
    ASSERT_EQ(int(ours[i * 3]), (std::max({r, g, b}) + std::min({r, g, b})) / 2) << i;
    // The converter lands a half on either side; whole values it meets exactly.
    if (odd) ASSERT_TRUE(peer[i] == ours[i * 3] || peer[i] == ours[i * 3] + 1) << i;
    else ASSERT_EQ(peer[i], ours[i * 3]) << i;
  }
}

// The largest difference of any byte of two pictures.
int32_t LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int32_t d = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) d = std::max(d, std::abs(int32_t(a[i]) - int32_t(b[i])));
  return d;
}

TEST(PeerFixtures, HueTurnsMatchTheConverterWithinTheModelsRoundTrip) {
  // The integer model moves a colour by up to two levels on its way there and back;
  // the converter works in real numbers.
  for (const auto& [hue, name] : {std::pair{180, "hue180.ppm"}, std::pair{90, "hue90.ppm"}}) {
    CImage img;
    ASSERT_TRUE(Make(img, PixelFormat24bppRGB, kW, kH, ColourByte));
    Selected sel(img);
    ASSERT_TRUE(img.AdjustHLS(hue, 0, 0, false));
    EXPECT_LE(LargestDifference(Rgb(img), Samples(name, kW * kH * 3)), 2) << name;
  }
}

TEST(PeerFixtures, TwoStopGradientMapMatchesTheConvertersLookup) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, kW, kH, ColourByte));
  Selected sel(img);
  ASSERT_TRUE(img.GradientMap({int32_t(0xFF14283Cu), int32_t(0xFFE6B40Au)}, {0.f, 1.f}, false, false));
  // The converter's lookup interpolates in 16 bits and rounds its halves its own way.
  EXPECT_LE(LargestDifference(Rgb(img), Samples("clut.ppm", kW * kH * 3)), 1);
}

}  // namespace
