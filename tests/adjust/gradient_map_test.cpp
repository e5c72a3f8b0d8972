// Gradient map: tables sampled from the stops, the inverted order, the error
// diffusion, and stops the tables cannot be read from.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "adjust/gradient_map.h"
#include "colour_adjust_test_helpers.h"

namespace {

using namespace adjust_test;

constexpr int32_t kBlack = int32_t(0xFF000000u), kWhite = int32_t(0xFFFFFFFFu), kRed = int32_t(0xFFFF0000u),
                  kGreen = int32_t(0xFF00FF00u), kBlue = int32_t(0xFF0000FFu);

TEST(GradientMap, TablesFromTheStops) {
  const GradientMapTables grey = BuildGradientMapTables({kBlack, kWhite}, {0.f, 1.f}, false, false);
  const GradientMapTables inverted = BuildGradientMapTables({kBlack, kWhite}, {0.f, 1.f}, true, false);
  const GradientMapTables red = BuildGradientMapTables({kBlack, kRed}, {0.f, 1.f}, false, false);
  for (size_t e = 0; e < 256; ++e) {
    EXPECT_EQ(grey.R[e], int(e));
    EXPECT_EQ(grey.B[e], int(e));
    EXPECT_EQ(inverted.G[e], 255 - int(e));
    EXPECT_EQ(red.R[e], int(e));
    EXPECT_EQ(red.G[e] + red.B[e], 0);
  }
  // Colours reverse, positions stay: blue at 0, green at 0.3 (entry 76.5: between the
  // two), red at 1.
  const GradientMapTables three = BuildGradientMapTables({kRed, kGreen, kBlue}, {0.f, 0.3f, 1.f}, true, false);
  EXPECT_EQ((Colour{three.R[0], three.G[0], three.B[0]}), (Colour{0, 0, 255}));
  EXPECT_EQ((Colour{three.R[255], three.G[255], three.B[255]}), (Colour{255, 0, 0}));
  EXPECT_GT(three.G[76], 250);
  EXPECT_GT(three.G[77], 250);
  // Fixed point keeps the fraction: the middle of black to white at entry 1 is 1024.
  EXPECT_EQ(BuildGradientMapTables({kBlack, kWhite}, {0.f, 1.f}, false, true).R[1], 1024);
  // A two-stop map of 0 to 101 lands halfway at entry 127 and 128: 50.3... and 50.7...
  const GradientMapTables ramp = BuildGradientMapTables({kBlack, int32_t(0xFF656565u)}, {0.f, 1.f}, false, false);
  EXPECT_EQ(ramp.R[127], 50);
  EXPECT_EQ(ramp.R[128], 51);
}

TEST(GradientMap, StopsOutsideTheRulesGiveDefinedTables) {
  // Uncovered entries stay black; descending positions and NaN cover nothing.
  const GradientMapTables part = BuildGradientMapTables({kWhite, kWhite}, {0.5f, 1.f}, false, false);
  EXPECT_EQ(part.R[0], 0);
  EXPECT_EQ(part.R[200], 255);
  const GradientMapTables down = BuildGradientMapTables({kWhite, kBlack, kWhite}, {1.f, 0.f, 2.f}, false, false);
  EXPECT_EQ(down.G[100], 50);  // only the pair 0 to 2 covers anything: half of entry 100
  const GradientMapTables nan =
      BuildGradientMapTables({kWhite, kWhite}, {std::numeric_limits<float>::quiet_NaN(), 1.f}, false, false);
  EXPECT_EQ(nan.B[10], 0);
  EXPECT_EQ(nan.B[255], 255);
}

TEST(GradientMap, PixelsThroughTheTables) {
  const std::vector<Colour> row = {{0, 0, 0}, {100, 150, 200}, {255, 255, 255}, {100, 100, 100}};
  EXPECT_EQ(MapRow(row, [](CImage& i) { return i.GradientMap({kBlack, kWhite}, {0.f, 1.f}, false, false); }), row);
  // Inverted with a feathered mask; alpha untouched in 32-bit pixels.
  EXPECT_EQ(MapRow(row, [](CImage& i) { return i.GradientMap({kBlack, kWhite}, {0.f, 1.f}, true, false); },
                   PixelFormat32bppARGB, {255, 255, 100, 0}),
            (std::vector<Colour>{{255, 255, 255}, {155, 105, 55}, {255 - 255 * 100 / 255, 155, 155}, {100, 100, 100}}));
  const std::vector<int32_t> colours = {kBlack, kRed};
  const std::vector<int32_t> kept = colours;
  EXPECT_EQ(MapOne({77, 77, 77}, [&](CImage& i) { return i.GradientMap(colours, {0.f, 1.f}, true, false); }),
            (Colour{178, 0, 0}));
  EXPECT_EQ(colours, kept) << "the caller's stops keep their order";
}

TEST(GradientMap, DitherCarriesTheFractionAlongTheRow) {
  // Level 1 sits halfway between black at 0 and grey 201 at 2/255: entry 100.5.
  const std::vector<int32_t> colours = {kBlack, int32_t(0xFFC9C9C9u), kWhite};
  const std::vector<float> positions = {0.f, float(2.0 / 255.0), 1.f};
  ASSERT_EQ(BuildGradientMapTables(colours, positions, false, true).G[1], 102912);
  const auto dithered = [&](CImage& i) { return i.GradientMap(colours, positions, false, true); };
  const std::vector<Colour> ones(4, Colour{1, 1, 1});
  // Errors 128, 224, 40, 158.
  EXPECT_EQ(MapRow(ones, dithered), (std::vector<Colour>{{100, 100, 100}, {100, 100, 100}, {101, 101, 101}, {100, 100, 100}}));
  // A pixel with mask weight 0 is skipped: the carried error passes it unchanged.
  const std::vector<Colour> five(5, Colour{1, 1, 1});
  EXPECT_EQ(MapRow(five, dithered, PixelFormat32bppARGB, {255, 0, 255, 255, 255}),
            (std::vector<Colour>{{100, 100, 100}, {1, 1, 1}, {100, 100, 100}, {101, 101, 101}, {100, 100, 100}}));
}

TEST(GradientMap, StopsItCannotReadChangeNothingBetweenTheEvents) {
  const std::vector<std::pair<std::vector<int32_t>, std::vector<float>>> bad = {
      {{kWhite}, {0.f}}, {{}, {}}, {{kBlack, kWhite, kRed}, {0.f, 1.f}}, {{kBlack, kWhite}, {0.f, 0.5f, 1.f}}};
  for (const auto& [colours, positions] : bad)
    for (bool dither : {false, true}) {
      CImage img;
      ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 2, 1, [](int32_t x, int32_t, int32_t i) { return uint8_t(x * 90 + i); }));
      Selected sel(img);
      EventLog log;
      img.AddListener(&log);
      const Snapshot before = Take(img);
      EXPECT_TRUE(img.GradientMap(colours, positions, true, dither));
      EXPECT_EQ(Take(img), before) << colours.size() << " colours, " << positions.size() << " positions";
      EXPECT_EQ(log.Script(), "+渐变映射 -渐变映射");
      img.RemoveListener(&log);
      img.SetSelection(nullptr);
    }
}

}  // namespace
