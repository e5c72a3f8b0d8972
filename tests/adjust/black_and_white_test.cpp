// Black and white: grey levels from the six hue weights, the tint tables, and the
// formats it leaves alone.
#include <gtest/gtest.h>

#include "adjust/percent_steps.h"
#include "colour_adjust_test_helpers.h"

namespace {

using namespace adjust_test;

// Each pair is the percentage times 1.28, rounded to a whole step of 1/128: 60 gives 76.8 and so
// 77, 80 gives 102.4 and so 102.
TEST(BlackAndWhite, PercentStepsRoundHalvesToEven) {
  const int pairs[][2] = {{100, 128}, {40, 51}, {60, 77}, {20, 26}, {80, 102}, {50, 64}, {33, 42}, {-200, -256}};
  for (const auto& p : pairs) EXPECT_EQ(PercentSteps(p[0]), p[1]) << p[0];
}

TEST(BlackAndWhite, DefaultWeights) {
  const std::vector<Colour> in = {{255, 0, 0},   {0, 255, 0},     {0, 0, 255},     {255, 255, 0},  {0, 255, 255},
                                  {255, 0, 255}, {200, 150, 100}, {128, 128, 128}, {255, 255, 255}};
  // Primaries and secondaries show one weight each: pure red is 255 * 51 / 128 = 101.6, cut to
  // 101. The mixed colour starts at its smallest channel and adds weighted gaps: 100 + 50 * 77 /
  // 128 + 50 * 51 / 128 = 150.
  const int grey[] = {101, 101, 51, 153, 153, 203, 150, 128, 255};
  const std::vector<Colour> out =
      MapRow(in, [](CImage& i) { return i.BlackAndWhite(40, 60, 40, 60, 20, 80, false, 0, 0); }, PixelFormat32bppARGB);
  for (size_t k = 0; k < in.size(); ++k) EXPECT_EQ(out[k], (Colour{grey[k], grey[k], grey[k]})) << in[k];
}

TEST(BlackAndWhite, ExtremeWeightsAndNeutralGrey) {
  // A neutral grey keeps its level whatever the weights; -200 drives red below 0.
  const std::vector<Colour> out = MapRow({{90, 90, 90}, {255, 0, 0}, {255, 0, 0}}, [](CImage& i) {
    return i.BlackAndWhite(-200, 300, 300, -200, 300, -200, false, 0, 0);
  });
  EXPECT_EQ(out[0], (Colour{90, 90, 90}));
  EXPECT_EQ(out[1], (Colour{0, 0, 0}));
}

TEST(BlackAndWhite, Tints) {
  struct Case {
    int Level, Hue, Sat;
    Colour Out;
  };
  // Largest and smallest channel stay centred on the grey level: 191 and 65 around 128, 128 and 0
  // around 64. That is why levels 0 and 255 can take no tint.
  const Case cases[] = {
      {128, 30, 50, {191, 128, 65}}, {0, 30, 50, {0, 0, 0}},          {255, 30, 50, {255, 255, 255}},
      {64, 200, 100, {0, 85, 128}},  {128, 30, 0, {128, 128, 128}},   // no saturation: no tint
      {128, 30, 200, {255, 128, 0}},  // beyond the range: limited to bytes
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapOne({c.Level, c.Level, c.Level},
                     [&](CImage& i) { return i.BlackAndWhite(40, 60, 40, 60, 20, 80, true, c.Hue, c.Sat); }),
              c.Out)
        << c.Level << " hue " << c.Hue << " sat " << c.Sat;
}

// Full strength takes red 255 to grey 101. At mask 128 the steps are 154 * 128 / 255 = 77 down for
// red and 101 * 128 / 255 = 50 up for the others, giving (178, 50, 50).
TEST(BlackAndWhite, FeatheredMask) {
  EXPECT_EQ(MapRow({{255, 0, 0}}, [](CImage& i) { return i.BlackAndWhite(40, 60, 40, 60, 20, 80, false, 0, 0); },
                   PixelFormat24bppRGB, {128}),
            (std::vector<Colour>{{255 - 154 * 128 / 255, 101 * 128 / 255, 101 * 128 / 255}}));
}

}  // namespace
