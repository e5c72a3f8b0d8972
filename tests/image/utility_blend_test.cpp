/*
 * Compares the blend tables and the blends of whole colours with fixed results. A table holds one
 * result for each pair of a top and a base value from 0 to 255; Table builds it for a mode code
 * and At reads one entry. Some tests look at single pairs, others at rules that hold along a whole
 * row or over the whole table. The hue, saturation and colour blends need all three channels at
 * once, so they are called directly and return their result through three references.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "image/utility_blend.h"

namespace {

// The fill stays visible wherever BuildBlendTable writes nothing. A fill other than 0 therefore
// tells an untouched entry from one that was computed as 0.
std::vector<int32_t> Table(int32_t mode, int32_t fill = 0) {
  std::vector<int32_t> t(size_t(Utility::kBlendTableSize), fill);
  Utility::BuildBlendTable(t, mode);
  return t;
}

int32_t At(const std::vector<int32_t>& t, int32_t top, int32_t base) {
  return t[size_t(Utility::BlendTableIndex(top, base))];
}

TEST(UtilityBlend, EachModeAtSamplePairs) {
  // (top, base) pairs: (100, 200), (200, 50), (30, 90), (255, 255), (0, 128).
  const std::array<std::pair<int32_t, int32_t>, 5> pairs{{{100, 200}, {200, 50}, {30, 90}, {255, 255}, {0, 128}}};
  // Each row is a mode code and its results for the five pairs in order. Mode 4 cuts the fraction:
  // 30 * 90 / 255 is 10.59 and gives 10. Mode 10 cuts before subtracting: 225 * 165 / 255 is
  // 145.59, and 255 - 145 gives 110.
  const struct { int32_t mode; std::array<int32_t, 5> expect; } modes[] = {
      {0, {100, 200, 30, 255, 0}},     {3, {100, 50, 30, 255, 0}},      {4, {78, 39, 10, 255, 0}},
      {5, {115, 0, 0, 255, 0}},        {6, {45, 0, 0, 255, 0}},         {9, {200, 200, 90, 255, 128}},
      {10, {222, 211, 110, 255, 128}}, {11, {255, 232, 102, 255, 128}}, {12, {255, 250, 120, 255, 128}},
      {15, {189, 78, 21, 255, 2}},     {16, {191, 85, 45, 255, 64}},    {17, {156, 167, 21, 255, 0}},
      {18, {185, 116, 0, 255, 0}},     {19, {145, 195, 0, 255, 0}},     {20, {200, 144, 60, 255, 0}},
      {21, {255, 0, 0, 255, 0}},       {23, {100, 150, 60, 0, 128}},    {24, {144, 172, 99, 2, 128}},
      {25, {100, 0, 60, 0, 128}},      {26, {255, 64, 255, 255, 255}},
  };
  for (const auto& m : modes) {
    const std::vector<int32_t> t = Table(m.mode);
    for (size_t i = 0; i < pairs.size(); ++i)
      EXPECT_EQ(At(t, pairs[i].first, pairs[i].second), m.expect[i])
          << "mode " << m.mode << " top " << pairs[i].first << " base " << pairs[i].second;
  }
}

TEST(UtilityBlend, WholeRowsAndColumnsAtTheEdges) {
  const auto multiply = Table(4), screen = Table(10), normal = Table(0), burn = Table(5), dodge = Table(11),
             vivid = Table(18), divide = Table(26);
  for (int32_t b = 0; b < 256; ++b) {
    EXPECT_EQ(At(multiply, 255, b), b);
    EXPECT_EQ(At(screen, 0, b), b);
    EXPECT_EQ(At(burn, 255, b), b);
    // This 0 is the fill of Table, as the burn leaves the row for a top of 0 unwritten.
    EXPECT_EQ(At(burn, 0, b), 0);
    EXPECT_EQ(At(dodge, 255, b), 255);
    EXPECT_EQ(At(vivid, 0, b), 0);
    EXPECT_EQ(At(vivid, 255, b), 255);
    // A top of 0 has no quotient; the whole row is 255, even for a base of 0.
    EXPECT_EQ(At(divide, 0, b), 255);
    // Steps of 51 reach both ends of the range, as 5 * 51 = 255.
    for (int32_t t = 0; t < 256; t += 51) EXPECT_EQ(At(normal, t, b), t);
  }
  EXPECT_EQ(At(divide, 128, 64), 128);  // 127.5 rounds to even
  EXPECT_EQ(At(Table(16), 255, 255), 255);
  // Every formula stays within a byte.
  for (const int32_t mode : {5, 11, 15, 16, 17, 18, 19, 20, 24, 26}) {
    const auto t = Table(mode);
    // An assert, so that a wrong formula stops at its first bad entry instead of reporting up to
    // 65536 of them.
    for (const int32_t v : t) ASSERT_TRUE(v >= 0 && v <= 255) << "mode " << mode;
  }
}

TEST(UtilityBlend, CodesWithoutATableLeaveItAsSupplied) {
  for (const int32_t mode : {2, 7, 8, 13, 14, 22, 27, 28, 29, 30, 31, 99, -1}) {
    const auto t = Table(mode, 7);
    EXPECT_EQ(std::count(t.begin(), t.end(), 7), Utility::kBlendTableSize) << "mode " << mode;
  }
  // Colour burn has no value for a top of 0 and keeps that row.
  const auto burn = Table(5, 7);
  for (int32_t b = 0; b < 256; ++b) EXPECT_EQ(At(burn, 0, b), 7);
  // A table of the wrong size is brought to full size first.
  std::vector<int32_t> small(10, 0);
  Utility::BuildBlendTable(small, 0);
  ASSERT_EQ(small.size(), size_t(Utility::kBlendTableSize));
  EXPECT_EQ(At(small, 200, 3), 200);
}

TEST(UtilityBlend, DissolveTakesTopOrBaseAboutEvenly) {
  const auto t = Table(1);
  int64_t tops = 0, differing = 0;
  for (int32_t top = 0; top < 256; ++top)
    for (int32_t base = 0; base < 256; ++base) {
      const int32_t v = At(t, top, base);
      ASSERT_TRUE(v == top || v == base);
      // Equal values do not show which side was taken. Leaving out these 256 pairs keeps 65280
      // that count.
      if (top != base) {
        ++differing;
        tops += v == top;
      }
    }
  const double share = double(tops) / double(differing);
  // Independent even choices over 65280 pairs would stray from one half by about 0.002, so limits
  // 0.05 away leave ample room.
  EXPECT_GT(share, 0.45);
  EXPECT_LT(share, 0.55);
}

using Rgb = std::array<int32_t, 3>;

TEST(UtilityBlend, WholeColourBlends) {
  Rgb out{};
  // The first colour is the base, the second the top. The result has the top's hue between the
  // base's largest and smallest channel, here 255 and 0.
  Utility::BlendHue(0, 128, 255, 255, 0, 0, out[0], out[1], out[2]);
  EXPECT_EQ(out, (Rgb{255, 0, 0}));
  Utility::BlendHue(10, 20, 30, 0, 255, 0, out[0], out[1], out[2]);  // green hue, base's 30 and 10
  EXPECT_EQ(out, (Rgb{10, 30, 10}));
  Utility::BlendHue(10, 20, 30, 90, 90, 90, out[0], out[1], out[2]);  // grey top
  EXPECT_EQ(out, (Rgb{30, 30, 30}));

  // Hue and largest channel come from the base, saturation from the top. Full saturation brings
  // the smallest channel to 0; green lies a third of the way from 50 to 200, and a third of 200 is
  // 66.7, cut to 66.
  Utility::BlendSaturation(200, 100, 50, 255, 0, 0, out[0], out[1], out[2]);
  EXPECT_EQ(out, (Rgb{200, 66, 0}));
  Utility::BlendSaturation(200, 100, 50, 128, 128, 128, out[0], out[1], out[2]);
  EXPECT_EQ(out, (Rgb{200, 200, 200}));
  Utility::BlendSaturation(200, 100, 50, 0, 0, 0, out[0], out[1], out[2]);  // black top
  EXPECT_EQ(out, (Rgb{200, 200, 200}));
  Utility::BlendSaturation(90, 90, 90, 255, 0, 0, out[0], out[1], out[2]);  // grey base
  EXPECT_EQ(out, (Rgb{90, 90, 90}));

  // Here the first colour gives hue and saturation and the second the brightness, which is its
  // largest channel: 128 in this call, 80 in the next.
  Utility::BlendColor(255, 0, 0, 128, 128, 128, out[0], out[1], out[2]);
  EXPECT_EQ(out, (Rgb{128, 0, 0}));
  Utility::BlendColor(0, 0, 0, 40, 80, 20, out[0], out[1], out[2]);  // black first: a grey
  EXPECT_EQ(out, (Rgb{80, 80, 80}));
}

TEST(UtilityBlend, HueSurvivesEverySextant) {
  // Full-saturation tops of each sextant onto a white-to-black base keep their hue.
  const Rgb tops[] = {{255, 100, 0}, {100, 255, 0}, {0, 255, 100}, {0, 100, 255}, {100, 0, 255}, {255, 0, 100}};
  for (const Rgb& top : tops) {
    Rgb out{};
    // The base spans 0 to 255, and so does each top, so the top's hue within the base's span must
    // give the top back unchanged.
    Utility::BlendHue(0, 0, 255, top[0], top[1], top[2], out[0], out[1], out[2]);
    EXPECT_EQ(out, top) << top[0] << "," << top[1] << "," << top[2];
  }
}

}  // namespace
