// Selective colour: the nine ranges in the relative and the absolute method.
#include <gtest/gtest.h>

#include "colour_adjust_test_helpers.h"

namespace {

using namespace adjust_test;

// The order of these two lists is the layout of the value array, four inks to a range: Magenta
// with K is 5 x 4 + 3 = 23. Moving a name would make the cases set a different value.
enum { Red, Yellow, Green, Cyan, Blue, Magenta, White, Grey, Black };
enum { C, M, Y, K };

// The other values stay 0, so a case shows what a single setting does.
CImage::SelectiveColorValues One(int range, int ink, int value) {
  CImage::SelectiveColorValues v{};
  v[size_t(range * 4 + ink)] = value;
  return v;
}

struct Case {
  CImage::SelectiveColorValues Values;
  bool Absolute;
  Colour In, Out;
};

TEST(SelectiveColor, RangesAndMethods) {
  CImage::SelectiveColorValues blackRed{};
  blackRed[Red * 4 + K] = 100;
  // The first four rows set the two methods side by side: on (200, 50, 50) the absolute one takes
  // 117 off red and the relative one 32, while on pure red they take 254 and nothing.
  const Case cases[] = {
      {One(Red, C, 100), true, {255, 0, 0}, {1, 0, 0}},
      {One(Red, C, 100), false, {255, 0, 0}, {255, 0, 0}},
      {One(Red, C, 100), false, {200, 50, 50}, {168, 50, 50}},
      {One(Red, C, 100), true, {200, 50, 50}, {83, 50, 50}},
      {blackRed, false, {200, 50, 50}, {168, 21, 21}},
      {One(Grey, C, 50), false, {128, 128, 128}, {66, 128, 128}},
      {One(Black, K, 50), false, {100, 60, 40}, {96, 57, 38}},
      // Black and white never change; greys only through the neutrals.
      {One(Grey, K, 100), false, {0, 0, 0}, {0, 0, 0}},
      {One(Grey, K, -100), true, {255, 255, 255}, {255, 255, 255}},
      {One(Black, K, 100), true, {60, 60, 60}, {60, 60, 60}},
      {One(White, K, 100), true, {200, 200, 200}, {200, 200, 200}},
      // Ties go to the first named range: R = G = max is a red, G = B = min a magenta.
      {One(Red, M, 100), true, {200, 200, 100}, {200, 200, 100}},  // red weight 0
      {One(Magenta, C, -100), true, {200, 100, 100}, {200, 100, 100}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapOne(c.In, [&](CImage& i) { return i.SelectiveColor(c.Values, c.Absolute); }), c.Out)
        << c.In << (c.Absolute ? " absolute" : " relative");
}

TEST(SelectiveColor, AllZeroAndFeatheredMask) {
  const std::vector<Colour> row = {{255, 128, 0}, {100, 60, 40}, {3, 250, 128}, {128, 128, 128}};
  for (bool absolute : {false, true})
    EXPECT_EQ(MapRow(row, [&](CImage& i) { return i.SelectiveColor({}, absolute); }, PixelFormat32bppARGB), row);
  // The full change is the 117 levels of the absolute case above; at mask 128 it shrinks to 117 x
  // 128 / 255 = 58, giving 142.
  EXPECT_EQ(MapRow({{200, 50, 50}, {200, 50, 50}},
                   [](CImage& i) { return i.SelectiveColor(One(Red, C, 100), true); }, PixelFormat24bppRGB, {128, 0}),
            (std::vector<Colour>{{200 - 117 * 128 / 255, 50, 50}, {200, 50, 50}}));
}

// Each value fits an int, but its product with a weight of 150 passes 32 bits, so a wrapped
// product would show up as a wrong tone.
TEST(SelectiveColor, ValuesFarBeyondTheDialogSaturateAtTheLimits) {
  const Colour in = {200, 50, 50};
  const auto run = [&](int value, bool absolute) {
    return MapOne(in, [&](CImage& i) { return i.SelectiveColor(One(Red, C, value), absolute); });
  };
  // Limited to J and to w - J (w = 150, J = 117).
  EXPECT_EQ(run(2000000000, true), (Colour{83, 50, 50}));
  // Upward there is room for only 150 - 117 = 33 levels, hence 233.
  EXPECT_EQ(run(-2000000000, true), (Colour{233, 50, 50}));
  // The relative method stops 33 levels away in both directions, one more than the 32 that a
  // setting of 100 reaches.
  EXPECT_EQ(run(2000000000, false), (Colour{167, 50, 50}));
  EXPECT_EQ(run(-2000000000, false), (Colour{233, 50, 50}));
}

}  // namespace
