/*
 * Checks clearing, colour fills and pattern fills of an image at pixel level, in grey, 24-bit,
 * 32-bit and 16-bit formats. A canvas ties an image, a selection mask and an event log together;
 * the cases run fills on it and compare bytes stored in the order B, G, R and, at 32 bits, alpha.
 * The log shows whether an operation counted as a step, and the shared message box record shows
 * whether a refusal was reported. Expected values follow integer arithmetic, so they depend on
 * where a division truncates.
 */
#include <gtest/gtest.h>

#include "image/utility_blend.h"
#include "paint_fixture.h"
#include "platform/colors.h"

namespace {

using painttest::Canvas;
using platform::Rgb;

const char* const kEmptyFill = "不能填充,因为受影响的区域是空的或没有与画布重叠.";

TEST(FillClear, GrayImagesTakeTheColoursGrey) {
  // Pure red, green and blue give quite different greys, and the last row shows that a colour of
  // -1 clears to 0.
  const struct { COLORREF color; int level; } cases[] = {
      {Rgb(255, 0, 0), 147}, {Rgb(0, 255, 0), 206}, {Rgb(0, 0, 255), 79},
      {Rgb(128, 128, 128), 128}, {Rgb(255, 255, 255), 255}, {-1, 0}};
  for (const auto& c : cases) {
    Canvas cv(4, 3, 8);
    cv.FillAll({77});
    cv.img.Clear(c.color);
    EXPECT_EQ(*cv.At(2, 1), c.level) << std::hex << c.color;
    cv.ExpectOneStep("清除");
  }
}

TEST(FillClear, ThirtyTwoBitPixelsFadeToTransparencyByTheMask) {
  Canvas cv(4, 2, 32);
  cv.FillAll({10, 20, 30, 255});
  cv.Select(0, 0, 1, 1, 128);
  cv.img.Clear(Rgb(200, 100, 0));
  const uint8_t* p = cv.At(0, 0);
  // 10 + (0 - 10) * 128 / 255 truncates toward zero to 10 - 5; alpha 255 - 128.
  EXPECT_EQ(p[0], 5);
  // Green: 80 * 128 / 255 = 40, so 20 becomes 60. Red: 170 * 128 / 255 = 85, so 30 becomes 115.
  EXPECT_EQ(p[1], 20 + (100 - 20) * 128 / 255);
  EXPECT_EQ(p[2], 30 + (200 - 30) * 128 / 255);
  EXPECT_EQ(p[3], 127);
  EXPECT_EQ(cv.At(2, 0)[3], 255);  // not selected
  Canvas full(2, 1, 32);
  full.FillAll({1, 2, 3, 200});
  full.img.Clear(Rgb(9, 8, 7));
  // Under a full mask the alpha drops from 200 to 0, yet the colour bytes still take the new
  // colour.
  EXPECT_EQ(std::vector<uint8_t>(full.At(0, 0), full.At(0, 0) + 4), (std::vector<uint8_t>{7, 8, 9, 0}));
}

TEST(FillClear, NothingSelectedOnTheImageIsNoStep) {
  Canvas cv(3, 3, 24);
  cv.FillAll({1, 2, 3});
  cv.SelectNothing();
  const auto before = cv.Bytes();
  cv.img.Clear(Rgb(255, 255, 255));
  EXPECT_EQ(cv.Bytes(), before);
  EXPECT_TRUE(cv.events.entries.empty());
  // Clear passes over an empty selection silently, whereas FillWithColor reports it in a message
  // box.
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

TEST(FillWithColor, OpacityAndMaskWeighTheFill) {
  {
    Canvas cv(5, 4, 24);
    EXPECT_TRUE(cv.img.FillWithColor(Rgb(12, 34, 56), 255, 0, true));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(std::vector<uint8_t>(cv.At(x, y), cv.At(x, y) + 3), (std::vector<uint8_t>{56, 34, 12}));
    cv.ExpectOneStep("填充");
  }
  {
    Canvas cv(2, 2, 24);
    cv.img.FillWithColor(Rgb(255, 255, 255), 128, 0, true);
    EXPECT_EQ(*cv.At(1, 1), 128);  // 255 * 255 * 128 / 65025
  }
  {
    Canvas cv(2, 2, 24);
    cv.Select(0, 0, 0, 0, 128);
    cv.img.FillWithColor(Rgb(255, 255, 255), 255, 0, true);
    EXPECT_EQ(*cv.At(0, 0), 128);
    EXPECT_EQ(*cv.At(1, 0), 0);
    cv.Select(0, 0, 1, 0, 200);
    cv.img.FillWithColor(Rgb(255, 255, 255), 100, 0, true);
    // The first fill did not reach pixel (1, 0), so it starts from black here: 255 * 200 * 100 /
    // 65025 = 78.
    EXPECT_EQ(*cv.At(1, 0), 255 * 200 * 100 / 65025);
  }
}

TEST(FillWithColor, GrayImagesUseTheColoursGreyAndGreyBlends) {
  Canvas cv(3, 1, 8);
  cv.FillAll({100});
  cv.img.FillWithColor(Rgb(255, 0, 0), 255, 0, true);
  EXPECT_EQ(*cv.At(0, 0), 147);  // as Clear makes it, not the blue byte
  // The whole-colour modes act on grey as on a grey colour.
  const struct { int32_t code; int top, base, expected; } cases[] = {
      {7, 200, 100, 100}, {7, 50, 100, 50}, {13, 200, 100, 200}, {13, 50, 100, 100},
      {28, 200, 100, 100}, {29, 200, 100, 100}, {30, 200, 100, 100}, {31, 200, 100, 200}};
  for (const auto& c : cases) {
    Canvas g(1, 1, 8);
    g.FillAll({uint8_t(c.base)});
    g.img.FillWithColor(Rgb(c.top, c.top, c.top), 255, c.code, true);
    EXPECT_EQ(*g.At(0, 0), c.expected) << "mode " << c.code;
  }
}

TEST(FillWithColor, WholeColourModesOnColourPixels) {
  // Equal weighted sums: both darker and lighter colour take the top colour.
  for (int32_t code : {7, 13}) {
    Canvas cv(1, 1, 24);
    cv.FillAll({0, 100, 200});  // R + 2G + B = 400
    cv.img.FillWithColor(Rgb(0, 100, 200), 255, code, true);  // 0 + 200 + 200 = 400
    // Green is 100 on both sides, so the swapped blue and red bytes are what tells top from base.
    EXPECT_EQ(cv.At(0, 0)[0], 200) << code;
    EXPECT_EQ(cv.At(0, 0)[2], 0) << code;
  }
  Canvas cv(1, 1, 24);
  cv.FillAll({40, 160, 90});  // B, G, R
  cv.img.FillWithColor(Rgb(10, 20, 240), 255, 28, true);
  int32_t r, g, b;
  // The base goes in first, as R, G, B, then the top colour. The same helper supplies the expected
  // value, so this case checks the order of arguments and bytes, not the hue formula itself.
  Utility::BlendHue(90, 160, 40, 10, 20, 240, r, g, b);
  EXPECT_EQ(std::vector<uint8_t>(cv.At(0, 0), cv.At(0, 0) + 3), (std::vector<uint8_t>{uint8_t(b), uint8_t(g), uint8_t(r)}));
}

// 32-bit pixels with opacity kept: the colour changes as on an opaque pixel and the
// alpha stays, so a fill of no opacity changes nothing.
TEST(FillWithColor, PreservingOpacityKeepsAlphaAndLeavesTranslucentColours) {
  Canvas cv(3, 1, 32);
  cv.FillAll({200, 200, 200, 128});
  cv.img.FillWithColor(Rgb(0, 0, 0), 0, 0, true);
  EXPECT_EQ(std::vector<uint8_t>(cv.At(1, 0), cv.At(1, 0) + 4), (std::vector<uint8_t>{200, 200, 200, 128}));
  cv.img.FillWithColor(Rgb(0, 0, 0), 128, 0, true);
  EXPECT_EQ(cv.At(1, 0)[0], 200 - 200 * 128 / 255);
  EXPECT_EQ(cv.At(1, 0)[3], 128);
}

TEST(FillWithColor, LayingOverTranslucentPixels) {
  // The columns are the pixel's alpha, the mask and the fill's opacity. A mask of 1 lifts alpha
  // from 0 to 1 and leaves the colour bytes at 200, whereas a full mask over alpha 0 replaces
  // them.
  const struct { uint8_t a; uint8_t m; uint8_t c; std::vector<uint8_t> expected; } cases[] = {
      {0, 255, 128, {0, 0, 0, 128}},         // black at half opacity over nothing stays black
      {0, 255, 255, {0, 0, 0, 255}},
      {0, 1, 255, {200, 200, 200, 1}},      // a barely selected pixel barely changes
      {128, 255, 0, {200, 200, 200, 128}},  // no opacity, no change
      {255, 255, 128, {100, 100, 100, 255}},
  };
  for (const auto& c : cases) {
    Canvas cv(1, 1, 32);
    cv.FillAll({200, 200, 200, c.a});
    cv.Select(0, 0, 0, 0, c.m);
    cv.img.FillWithColor(Rgb(0, 0, 0), c.c, 0, false);
    EXPECT_EQ(std::vector<uint8_t>(cv.At(0, 0), cv.At(0, 0) + 4), c.expected)
        << "alpha " << int(c.a) << " mask " << int(c.m) << " opacity " << int(c.c);
  }
}

TEST(FillWithColor, RefusesASelectionOffTheImage) {
  Canvas cv(3, 3, 24);
  cv.SelectNothing();
  EXPECT_FALSE(cv.img.FillWithColor(Rgb(255, 0, 0), 255, 0, true));
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, kEmptyFill);
  EXPECT_TRUE(cv.events.entries.empty());
}

TEST(FillWithColor, OtherFormatsRecordAStepAndStayAsTheyWere) {
  Canvas cv(3, 3, 16);
  const auto before = cv.Bytes();
  EXPECT_TRUE(cv.img.FillWithColor(Rgb(255, 0, 0), 255, 0, true));
  EXPECT_EQ(cv.Bytes(), before);
  cv.ExpectOneStep("填充");
}

TEST(FillWithPattern, TilesFromTheTopLeftCorner) {
  CImage pattern;
  ASSERT_TRUE(pattern.CreateNewImage(3, 2, 24, 0));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = pattern.Pointer() + y * pattern.Stride() + x * 3;
      // Blue tells the pattern's pixels apart, and green is at least 100, so a green of 0 on the
      // canvas means the pixel was not painted.
      p[0] = uint8_t(10 * x + y);
      p[1] = uint8_t(100 + 10 * x + y);
      p[2] = 0;
    }
  Canvas cv(7, 5, 24);
  cv.Select(2, 1, 6, 4);
  EXPECT_TRUE(cv.img.FillWithPattern(pattern, 255, 0, true));
  // (4 % 3, 3 % 2) = (1, 1). Counted from the selection's corner (2, 1) it would be pattern pixel
  // (2, 0), with blue 20.
  EXPECT_EQ(cv.At(4, 3)[0], 11);  // pattern pixel (1, 1)
  EXPECT_EQ(cv.At(4, 3)[1], 111);
  EXPECT_EQ(cv.At(6, 4)[0], 0);   // (0, 0)
  EXPECT_EQ(cv.At(1, 1)[1], 0);   // not selected
  cv.ExpectOneStep("填充");

  Canvas gray(2, 1, 8);
  CImage red;
  ASSERT_TRUE(red.CreateNewImage(1, 1, 24, Rgb(255, 0, 0)));
  gray.img.FillWithPattern(red, 255, 0, true);
  // 255 / 4 truncates to 63, while a solid fill with the same red gives 147.
  EXPECT_EQ(*gray.At(1, 0), 63);  // (R + 2G + B) / 4
}

TEST(FillWithPattern, RefusesAPatternWithoutPixelsOrOfAnotherFormat) {
  Canvas cv(3, 3, 24);
  CImage none, gray;
  ASSERT_TRUE(gray.CreateNewImage(2, 2, 8, 0));
  EXPECT_FALSE(cv.img.FillWithPattern(none, 255, 0, true));
  // The mix works in one direction: a grey image takes a 24-bit pattern, but a 24-bit image
  // refuses a grey one.
  EXPECT_FALSE(cv.img.FillWithPattern(gray, 255, 0, true));
  EXPECT_TRUE(cv.events.entries.empty());
}

}  // namespace
