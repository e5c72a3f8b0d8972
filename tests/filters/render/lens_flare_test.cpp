#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/render/flare_elements.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

TEST(LensFlare, SizesAndReflectionPlaces) {
  const flare::RingSizes s = flare::RingSizesOf(800, 100);
  EXPECT_EQ(s.Centre, 30);
  EXPECT_EQ(s.Glow, 62);    // 62.5 to even
  EXPECT_EQ(s.Inner, 144);  // 143.75
  EXPECT_EQ(s.Outer, 269);  // 268.75
  EXPECT_EQ(s.Halo, 68);    // 67.5 to even
  EXPECT_EQ(s.Reflections, 800);

  // Light at (100, 100) on 800 x 600: middle (400, 300), offset (300, 200).
  const flare::Reflections r = flare::DrawFlareElement(100, 100, 800, 600, 800);
  struct Case {
    int32_t I;
    int64_t X, Y, Size;
    int32_t Kind;
  };
  const Case cases[] = {
      {0, 600, 433, 22, 1},    // 400 + 200.97, 300 + 133.98; 21.6
      {2, 396, 297, 4, 1},     // floor(396.64), floor(297.76)
      {11, -49, 0, 400, 2},    // 400 - 448.8, 300 - 299.2
      {13, 700, 500, 80, 3},   // the light mirrored through the middle, exactly
      {18, 9, 39, 30, 4},      // floor(9.7), floor(39.8); 30.4
  };
  for (const Case& k : cases) {
    const flare::Reflection& e = r.Item[k.I];
    EXPECT_EQ(e.X, k.X) << k.I;
    EXPECT_EQ(e.Y, k.Y) << k.I;
    EXPECT_EQ(e.Size, k.Size) << k.I;
    EXPECT_EQ(e.Kind, k.Kind) << k.I;
  }
  // The light at the middle puts every reflection on it.
  const flare::Reflections centred = flare::DrawFlareElement(400, 300, 800, 600, 800);
  for (const flare::Reflection& e : centred.Item) {
    EXPECT_EQ(e.X, 400);
    EXPECT_EQ(e.Y, 300);
  }
}

TEST(LensFlare, ElementsBrightenOnly) {
  const flare::Reflections none{};  // every size 0: no reflection adds anything
  const flare::RowReflections noRow = flare::ReflectionsOfRow(none, 0);
  EXPECT_EQ(noRow.Count, 0);
  struct Case {
    const char* What;
    flare::RingSizes Rings;
    int64_t Dist;
    uint8_t Old[3], Want[3];
  };
  const Case cases[] = {
      {"centre at the light", {30, 0, 0, 0, 0, 0}, 0, {0, 0, 0}, {239, 239, 239}},
      // 10 + 245 x 239 x 100 \ (255 x 900): 10 + 25
      {"centre partway", {30, 0, 0, 0, 0, 0}, 20, {10, 10, 10}, {35, 35, 35}},
      // blue rounded 254.37, green and red 239 + 15 (integer)
      {"centre and glow", {30, 62, 0, 0, 0, 0}, 0, {0, 0, 0}, {254, 254, 254}},
      {"inner ring", {0, 0, 144, 0, 0, 0}, 0, {0, 0, 0}, {43, 38, 255}},
      // at exactly the halo radius: the full halo colour share
      {"halo ring", {0, 0, 0, 0, 68, 0}, 68, {0, 0, 0}, {4, 15, 80}},
      {"halo off its ring", {0, 0, 0, 0, 68, 0}, 73, {0, 0, 0}, {0, 0, 0}},
      {"white stays white", {30, 62, 144, 269, 68, 800}, 0, {255, 255, 255}, {255, 255, 255}},
  };
  for (const Case& k : cases) {
    uint8_t px[3] = {k.Old[0], k.Old[1], k.Old[2]};
    flare::LightPixel(px, 0, k.Dist, k.Rings, none, noRow);
    for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(px[c], k.Want[c]) << k.What << " channel " << c;
  }
}

TEST(LensFlare, ImagesAndSelections) {
  // Scale 0 makes every element size 0: nothing is added and nothing divides by 0.
  for (int32_t bits : {24, 32}) {
    Canvas c(40, 30, bits);
    c.Noise(3);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_TRUE(c.Img.LenFlares(20, 15, 0));
    EXPECT_EQ(c.Bytes(), before) << bits;
    ASSERT_EQ(c.Log.Entries.size(), 2u);
    EXPECT_EQ(c.Log.Entries[0].Name, "镜头光晕");
  }
  // A white picture stays white; no channel of any picture gets darker.
  Canvas white(60, 40, 24);
  std::fill(white.Img.Pointer(), white.Img.Pointer() + white.Img.Stride() * 40, uint8_t(255));
  const std::vector<uint8_t> allWhite = white.Bytes();
  white.Img.LenFlares(10, 35, 150);
  EXPECT_EQ(white.Bytes(), allWhite);
  // A selection off the left edge is lit in place like the whole picture, with the mask
  // blend; alpha is never touched. The light far outside still reaches in.
  for (auto [px, py] : {std::pair{30, 20}, std::pair{-10, 50}})
    for (int32_t bits : {24, 32}) {
      Canvas whole(60, 40, bits), soft(60, 40, bits);
      whole.Noise(uint32_t(bits));
      soft.Noise(uint32_t(bits));
      const Before old(whole);
      auto mask = [](int32_t x, int32_t y) { return x >= 20 && y >= 5 ? std::min(255, 3 * x + y) : 0; };
      soft.Select(mask);
      whole.Img.LenFlares(px, py, 200);
      soft.Img.LenFlares(px, py, 200);
      stylizetest::ExpectResult(soft, old, 3, [&](int32_t x, int32_t y, int32_t k) { return whole.At(x, y)[k]; },
                                mask, "light " + std::to_string(px));
      int32_t lit = 0;
      for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 60; ++x)
          for (int32_t k = 0; k < 3; ++k) {
            ASSERT_GE(whole.At(x, y)[k], old.At(x, y, k));
            lit += whole.At(x, y)[k] > old.At(x, y, k);
          }
      EXPECT_GT(lit, 20) << px;
    }
}

}  // namespace
