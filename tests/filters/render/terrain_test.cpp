#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/render/terrain_height_map.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/rnd.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

TEST(Terrain, GridAboveTheBoxSize) {
  struct Case {
    int64_t Size;
    int32_t N, Levels;
  };
  const Case cases[] = {{1, 2, 1}, {2, 4, 2}, {100, 128, 7}, {128, 256, 8}, {8193, 16384, 14}, {1 << 20, 0, 0}};
  for (const Case& k : cases) {
    const terrain::GridSize g = terrain::GridSizeFor(k.Size);
    EXPECT_EQ(g.N, k.N) << k.Size;
    EXPECT_EQ(g.Levels, k.Levels) << k.Size;
  }
  // A map past the pixel-memory cap is not made: 32769^2 floats are 4.3 GB.
  EXPECT_EQ(terrain::AllocateHeightMap(terrain::GridSizeFor(16384)).H, nullptr);
  EXPECT_EQ(terrain::AllocateHeightMap({}).H, nullptr);
  EXPECT_NE(terrain::AllocateHeightMap(terrain::GridSizeFor(100)).H, nullptr);
}

TEST(Terrain, HeightsThroughTheBands) {
  const terrain::Bands real = terrain::TerrainBands(true, {}, {});
  struct Case {
    float H;
    int32_t R, G, B;
  };
  const Case cases[] = {
      {20, 78, 124, 34},    // halfway between bands 3 and 4: 78, 124.5, 33.5
      {15, 20, 113, 11},    // a threshold gives its band exactly
      {-10, 20, 14, 171},   // band 0 up to -10
      {-50, 20, 14, 171},
      {0, 15, 85, 9},       // band 2
      {45, 142, 142, 142},  // band 8 from 45 on
      {1000, 142, 142, 142},
      {-5, 19, 50, 104},    // halfway between bands 1 and 2: 19, 50, 104
  };
  for (const Case& k : cases) {
    const terrain::Rgb c = terrain::BandColour(real, k.H);
    EXPECT_EQ(c.R, k.R) << k.H;
    EXPECT_EQ(c.G, k.G) << k.H;
    EXPECT_EQ(c.B, k.B) << k.H;
  }
  // Random bands lie between the colours, three numbers a band in red, green, blue order.
  std::vector<double> draws(27, 0.0);
  draws[0] = 0.5, draws[1] = 0.25, draws[2] = 0.75;
  platform::Rnd::ScriptDraws(draws);
  const terrain::Bands random = terrain::TerrainBands(false, {10, 20, 30}, {110, 60, 230});
  EXPECT_EQ(platform::Rnd::ScriptedDrawsLeft(), 0u);
  EXPECT_EQ(random.Band[0].R, 60);
  EXPECT_EQ(random.Band[0].G, 30);
  EXPECT_EQ(random.Band[0].B, 180);
  EXPECT_EQ(random.Band[8].R, 10);
  platform::Rnd::ScriptDraws({});
}

TEST(Terrain, DisplacementByHand) {
  // N = 2, one level of step 1 with slope 16 (half 8) and factor 1: displacement r x 16 - 8.
  terrain::HeightMap map = terrain::AllocateHeightMap(terrain::GridSizeFor(1));
  ASSERT_NE(map.H, nullptr);
  platform::Rnd::ScriptDraws({0.5, 0.1, 0.2, 0.9,                  // corners (0,0) (2,0) (0,2) (2,2)
                              0.5, 0.25, 0.75, 1.0 / 16, 0.5,     // displacements 0, -4, 4, -7, 0
                              0.5, 0.0, 0.75, 0.3});                // row starts 1, 0, 2 (1.5 to even)
  terrain::DisplaceHeights(map, 16);
  EXPECT_EQ(platform::Rnd::ScriptedDrawsLeft(), 1u);
  platform::Rnd::ScriptDraws({});
  const float want[3][3] = {
      {-5, -7.5f, -2},     // (-5 - 2) x 0.5 - 4
      {-3, -8.25f, -1},    // round(-6) \ 2 + 0; -17 x 0.25 - 4; round(-11) \ 2 (toward 0) + 4
      {-1, -1, -9},        // (-1 - 9) x 0.5 + 4
  };
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t col = 0; col < 3; ++col) EXPECT_FLOAT_EQ(map.At(row, col), want[row][col]) << row << "," << col;
}

// Runs the terrain with the clock frozen, so that its reseed repeats.
struct Frozen {
  Frozen() { platform::Clock::FreezeSecondsSinceMidnight(4242.5f); }
  ~Frozen() { platform::Clock::UnfreezeSecondsSinceMidnight(); }
};

TEST(Terrain, SameClockSameTerrainOfTheBoxItself) {
  const Frozen frozen;
  const COLORREF back = platform::Rgb(0, 40, 90), fore = platform::Rgb(250, 200, 10);
  Canvas a(20, 20, 24), b(20, 20, 24);
  a.Img.Generator2DTerrain(16, false, 255, 0, back, fore);
  b.Img.Generator2DTerrain(16, false, 255, 0, back, fore);
  EXPECT_EQ(a.Bytes(), b.Bytes());
  EXPECT_EQ(a.Log.Entries[0].Name, "2D地形");
  // A selection away from the corner gets the same terrain, its map corner on its own
  // top-left pixel.
  Canvas off(31, 27, 24);
  off.Noise(3);
  const Before old(off);
  off.Select([](int32_t x, int32_t y) { return x >= 10 && y >= 7 && x < 30 && y < 27 ? 255 : 0; });
  off.Img.Generator2DTerrain(16, false, 255, 0, back, fore);
  stylizetest::ExpectResult(
      off, old, 3, [&](int32_t x, int32_t y, int32_t k) { return a.At(x - 10, y - 7)[k]; },
      [](int32_t x, int32_t y) { return x >= 10 && y >= 7 && x < 30 && y < 27 ? 255 : 0; }, "offset selection");
}

TEST(Terrain, DrawsInTheirOrderAndOneColour) {
  // A 3 x 3 box: N 4, two levels. 27 band draws, 4 corners, then each level's 2N + 1
  // displacements and a row start for each of its rows (3, then 5).
  const int32_t draws = 27 + 4 + (9 + 3) + (9 + 5);
  for (bool real : {false, true}) {
    platform::Rnd::ScriptDraws(std::vector<double>(size_t(draws + 1), 0.5));
    Canvas c(3, 3, 24);
    c.Img.Generator2DTerrain(7, real, 255, 0, 0, 0);
    EXPECT_EQ(platform::Rnd::ScriptedDrawsLeft(), real ? 28u : 1u) << real;
  }
  platform::Rnd::ScriptDraws({});
  // One colour for back and fore: every band is that colour; under a soft mask each
  // pixel moves towards it by m / 255.
  const COLORREF one = platform::Rgb(200, 30, 90);
  for (int32_t bits : stylizetest::kBits) {
    Canvas c(15, 10, bits);
    c.Noise(uint32_t(bits));
    c.Select(stylizetest::SoftMask);
    const Before old(c);
    EXPECT_TRUE(c.Img.Generator2DTerrain(25, false, 255, 0, one, one));
    const int32_t bgr[3] = {90, 30, 200};
    stylizetest::ExpectResult(
        c, old, bits == 8 ? 1 : 3, [&](int32_t, int32_t, int32_t k) { return bgr[k]; }, stylizetest::SoftMask,
        "bits " + std::to_string(bits));
  }
}

TEST(Terrain, BoxWhoseMapPassesTheCapChangesNothing) {
  Canvas c(16384, 1, 8);
  c.Noise(2);
  const std::vector<uint8_t> before = c.Bytes();
  EXPECT_FALSE(c.Img.Generator2DTerrain(16, true, 255, 0, 0, 0));
  EXPECT_EQ(c.Bytes(), before);
  ASSERT_EQ(c.Log.Entries.size(), 2u);
  EXPECT_EQ(c.Log.Steps(), 1);
}

}  // namespace
