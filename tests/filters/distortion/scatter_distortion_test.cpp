// Glass, shift and jumble under scripted draws: how many numbers each takes, how each
// number moves the pixels, the grids and tile orders of the jumble, tiles cut at the
// work box, and the frame (refusal, formats, far-out sizes, thread counts).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "filters/frame_checks.h"
#include "filters/scatter_fixture.h"
#include "filters/stylize_fixture.h"

namespace {

using scattertest::Canvas;
using scattertest::DrawsTaken;
using scattertest::FrozenClock;
using scattertest::Repeated;
using scattertest::SourceOf;

// The column (or row) a pixel moves to when its entry is 1: nearest(sample wave + i), held.
int32_t GlassTarget(int32_t i, int32_t sample, double wave, int32_t size) {
  return std::clamp(int32_t(std::nearbyint(sample * wave + i)), 0, size - 1);
}

TEST(Glass, TableEntriesRoundHalvesDownAndPickTheDirection) {
  FrozenClock clock;
  struct Case {
    double Even, Odd;
    bool Across, Down;
  };
  const Case cases[] = {{0.5, 0.5, false, false}, {0.75, 0.2, true, false}, {0.2, 0.5000001, false, true},
                        {0.99, 0.51, true, true}};
  for (const Case& t : cases) {
    Canvas c(40, 30, 24);
    scattertest::Coordinates(c);
    EXPECT_EQ(DrawsTaken(Repeated({t.Even, t.Odd}, 10001), [&] { EXPECT_TRUE(c.Img.LookThroughGlass(3, 2)); }), 10001u);
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) {
        const std::pair<int32_t, int32_t> want = {t.Across ? GlassTarget(x, 3, std::sin(x), 40) : x,
                                                  t.Down ? GlassTarget(y, 2, std::cos(y), 30) : y};
        ASSERT_EQ(SourceOf(c, x, y), want) << t.Even << " " << t.Odd << " at " << x << "," << y;
      }
  }
}

TEST(Glass, SampleOneKeepsColumnsWhereTheSineIsSmallAndRowsWhereTheCosineIs) {
  FrozenClock clock;
  Canvas c(200, 120, 24);
  scattertest::Coordinates(c);
  DrawsTaken(Repeated({0.9}, 10001), [&] { c.Img.LookThroughGlass(1, 1); });
  int32_t moved = 0;
  for (int32_t y = 0; y < 120; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      const auto [sx, sy] = SourceOf(c, x, y);
      ASSERT_LE(std::abs(sx - x), 1);
      ASSERT_LE(std::abs(sy - y), 1);
      if (std::fabs(std::sin(x)) < 0.5) {
        ASSERT_EQ(sx, x) << x;
      }
      if (std::fabs(std::cos(y)) < 0.5) {
        ASSERT_EQ(sy, y) << y;
      }
      moved += sx != x || sy != y;
    }
  EXPECT_GT(moved, 10000);
}

// The pairs run on from pixel to pixel through the whole walk and start over every 5000
// pixels, also where the rows are shared among bands (a 1000-byte row makes bands of 262).
TEST(Glass, PairsRunOnThroughTheWalkAcrossBands) {
  FrozenClock clock;
  Canvas c(1000, 600, 8);
  c.Noise(5);
  const stylizetest::Before old(c);
  std::vector<double> draws(10001, 0.0);
  draws[2 * 8] = 0.9;         // pair 8 moves across
  draws[2 * 2501 + 1] = 0.9;  // pair 2501 moves down
  DrawsTaken(draws, [&] { c.Img.LookThroughGlass(3, 3); });
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 1000; ++x) {
      const int64_t pair = (int64_t(y) * 1000 + x) % 5000;
      int32_t sx = x, sy = y;
      if (pair == 8) sx = GlassTarget(x, 3, std::sin(x), 1000);
      if (pair == 2501) sy = GlassTarget(y, 3, std::cos(y), 600);
      ASSERT_EQ(*c.At(x, y), old.At(sx, sy, 0)) << x << "," << y;
    }
}

TEST(Shift, OffsetsFollowTheDrawsAndWrapRoundTheImage) {
  FrozenClock clock;
  struct Case {
    int32_t Amount, Orient;
    std::vector<double> Draws;
    std::vector<int32_t> Offsets;
  };
  const Case cases[] = {
      {1, 0, {0.0, 0.5, 0.99, 0.3}, {0, 0, 0, 0}},
      {4, 0, {0.0, 0.49, 0.5, 0.99}, {-2, -1, 0, 1}},
      {5, 0, {0.0, 0.39, 0.4, 0.99}, {-2, -1, 0, 2}},
      {2, 7, {0.0, 0.5, 0.99, 0.2}, {-1, 0, 0, -1}},
      {95, 0, {0.0, 0.99, 0.5, 0.3}, {-47, 47, 0, -19}},  // more than once round 40 pixels
      {95, 1, {0.99, 0.3, 0.0, 0.5}, {47, -19, -47, 0}},
  };
  for (const Case& t : cases)
    for (int32_t bits : {24, 32})
      for (bool soft : {false, true}) {
        const bool across = t.Orient == 0;
        Canvas c(across ? 40 : 14, across ? 14 : 40, bits);
        scattertest::Coordinates(c);
        if (soft) c.Select(stylizetest::SoftMask);
        const stylizetest::Before old(c);
        // One draw a row (or column): the first four as the case says.
        std::vector<double> draws = t.Draws;
        draws.resize(14, 0.5);
        EXPECT_EQ(DrawsTaken(draws, [&] { EXPECT_TRUE(c.Img.Shift(t.Amount, t.Orient)); }), 14u);
        auto offset = [&](int32_t i) {
          return i < 4 ? t.Offsets[size_t(i)] : int32_t(std::floor(0.5 * t.Amount)) - t.Amount / 2;
        };
        auto wrap = [](int32_t v, int32_t n) { return ((v % n) + n) % n; };
        stylizetest::ExpectResult(
            c, old, c.Bpp(),
            [&](int32_t x, int32_t y, int32_t k) {
              return across ? old.At(wrap(x + offset(y), 40), y, k) : old.At(x, wrap(y + offset(x), 40), k);
            },
            [&](int32_t x, int32_t y) { return soft ? stylizetest::SoftMask(x, y) : 255; },
            "amount " + std::to_string(t.Amount) + " orient " + std::to_string(t.Orient));
      }
}

TEST(Shift, FormatsLeftAloneStillDrawTheirTable) {
  FrozenClock clock;
  for (int32_t orient : {0, 1}) {
    Canvas c(11, 7, 16);
    EXPECT_EQ(DrawsTaken(Repeated({0.5}, 20), [&] { c.Img.Shift(5, orient); }), orient == 0 ? 7u : 11u);
  }
}

// A picture 8 rows high with tiles 4 high: two rows of tiles, no short one, one draw a tile.
TEST(Jumble, ColumnsOfTheGridFromTheBoxWidthAndTheTileWidth) {
  FrozenClock clock;
  struct Case {
    int32_t Width, Hori, Columns;
  };
  const Case cases[] = {{100, 25, 4}, {100, 20, 6}, {110, 20, 6}, {100, 100, 2}, {100, 500, 2}, {101, 1, 102},
                        {7, 2, 4}};
  for (const Case& t : cases) {
    Canvas c(t.Width, 8, 8);
    c.Noise(3);
    const std::vector<uint8_t> before = c.Bytes();
    // Every swap with itself: the tiles go back to their places.
    EXPECT_EQ(DrawsTaken(Repeated({0.0}, 1000), [&] { EXPECT_TRUE(c.Img.Jumble(t.Hori, 4)); }),
              size_t(2 * t.Columns))
        << t.Width << " / " << t.Hori;
    EXPECT_EQ(c.Bytes(), before) << t.Width << " / " << t.Hori;
  }
}

TEST(Jumble, ScriptedSwapsLayTheTilesInTheirNewOrder) {
  FrozenClock clock;
  struct Case {
    int32_t W, H, Hori, Vert;
    std::vector<double> Draws;
    std::vector<int32_t> Order;  // the tile each slot receives
  };
  const Case cases[] = {
      // 2 x 2 full tiles: swaps (0, 3), (2, 3).
      {8, 4, 4, 2, {0.99, 0.0, 0.6, 0.0}, {3, 1, 0, 2}},
      // 2 x 3 with a short last row, shuffled apart: (0, 3), (1, 3), (2, 3), then (4, 5).
      {4, 5, 2, 2, {0.99, 0.99, 0.99, 0.99, 0.99, 0.99}, {3, 0, 1, 2, 5, 4}},
  };
  for (const Case& t : cases) {
    Canvas c(t.W, t.H, 24);
    scattertest::Coordinates(c);
    EXPECT_EQ(DrawsTaken(t.Draws, [&] { c.Img.Jumble(t.Hori, t.Vert); }), t.Draws.size());
    const int32_t columns = t.W / t.Hori;
    for (int32_t y = 0; y < t.H; ++y)
      for (int32_t x = 0; x < t.W; ++x) {
        const int32_t slot = (y / t.Vert) * columns + x / t.Hori, tile = t.Order[size_t(slot)];
        const std::pair<int32_t, int32_t> want = {x % t.Hori + tile % columns * t.Hori, y % t.Vert + tile / columns * t.Vert};
        ASSERT_EQ(SourceOf(c, x, y), want) << t.W << "x" << t.H << " at " << x << "," << y;
      }
  }
}

// A full tile swapped into a row's narrow or empty slot makes the row wider than the box,
// and one swapped into the empty last row lands below it: what lies past the box is cut,
// and neither the image's other rows nor the memory after it are written.
TEST(Jumble, TilesLaidPastTheWorkBoxAreCutAtIt) {
  FrozenClock clock;
  using Source = std::pair<int32_t, int32_t>;
  struct Case {
    int32_t W, H, Tile;
    size_t Draws, Draw;
    double R;
    std::function<Source(int32_t, int32_t)> From;
  };
  const Case cases[] = {
      // 110 x 8 with tiles of 20 x 4: columns of 20 and a last one of 10. Slot 5 takes
      // tile 6, laid at x = 100 and cut after 10 pixels; row 1 starts with the narrow tile
      // 5 and leaves its last 10 pixels uncovered.
      {110, 8, 20, 12, 5, 1.5 / 7,
       [](int32_t x, int32_t y) {
         if (y < 4) return x < 100 ? Source{x, y} : Source{x - 100, y + 4};
         if (x < 10) return Source{x + 100, y - 4};
         return x < 100 ? Source{x + 10, y} : Source{x, y};
       }},
      // 20 x 20 with tiles of 4: six columns and rows, the last of each empty. Slot 35
      // takes tile 0, below the picture's last row; row 0 starts with the empty tile 35.
      {20, 20, 4, 36, 0, 35.5 / 36,
       [](int32_t x, int32_t y) { return y < 4 && x < 16 ? Source{x + 4, y} : Source{x, y}; }},
  };
  for (const Case& t : cases)
    for (int32_t bits : {24, 32}) {
      Canvas c(t.W, t.H, bits);
      scattertest::Coordinates(c);
      std::vector<double> draws(t.Draws, 0.0);
      draws[t.Draw] = t.R;
      EXPECT_EQ(DrawsTaken(draws, [&] { c.Img.Jumble(t.Tile, 4); }), t.Draws);
      for (int32_t y = 0; y < t.H; ++y)
        for (int32_t x = 0; x < t.W; ++x) ASSERT_EQ(SourceOf(c, x, y), t.From(x, y)) << t.W << " at " << x << "," << y;
    }
}

TEST(Jumble, GridsBeyondSixteenBitsRunAndTilesWithoutSizeChangeNothing) {
  FrozenClock clock;
  {
    Canvas c(400, 200, 8);
    c.Noise(8);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_EQ(DrawsTaken(Repeated({0.5}, 80000), [&] { EXPECT_TRUE(c.Img.Jumble(1, 1)); }), 80000u);
    EXPECT_NE(c.Bytes(), before);
  }
  for (const auto& grid : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 2}, std::pair{INT_MIN, INT_MIN}}) {
    const int hori = grid.first, vert = grid.second;  // not every compiler lets a lambda capture a binding
    Canvas c(30, 20, 24);
    c.Noise(4);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_EQ(DrawsTaken({}, [&] { EXPECT_FALSE(c.Img.Jumble(hori, vert)); }), 0u);
    EXPECT_EQ(c.Bytes(), before);
    EXPECT_EQ(c.Log.Entries.size(), 2u);
    EXPECT_EQ(c.Log.Steps(), 1);
  }
}

// Glass and jumble go by the size of a pixel: palette indices move as grey levels do.
TEST(ScatterDistortions, PalettePicturesMoveTheirIndicesAsGreyPicturesMoveTheirLevels) {
  FrozenClock clock;
  const std::function<bool(CImage&)> runs[] = {[](CImage& i) { return i.LookThroughGlass(4, 3); },
                                               [](CImage& i) { return i.Jumble(5, 3); }};
  for (const auto& run : runs) {
    Canvas grey(24, 16, 8), indexed(24, 16, 8);
    grey.Noise(6);
    indexed.Noise(6);
    indexed.Img.SetPixelFormat(PixelFormat8bppIndexed);
    const std::vector<uint8_t> before = grey.Bytes();
    platform::Rnd::Seed(4);
    run(grey.Img);
    platform::Rnd::Seed(4);
    run(indexed.Img);
    EXPECT_NE(grey.Bytes(), before);
    EXPECT_EQ(indexed.Bytes(), grey.Bytes());
  }
}


TEST(ScatterDistortions, RefusalFormatsAndTheSameBytesFromTheSameDraws) {
  scattertest::ExpectFrame({
      {"玻璃透视", [](CImage& i) { platform::Rnd::Seed(3); return i.LookThroughGlass(10, 10); }, true},
      {"滑移", [](CImage& i) { platform::Rnd::Seed(3); return i.Shift(9, 0); }, true},
      {"滑移", [](CImage& i) { platform::Rnd::Seed(3); return i.Shift(9, 1); }, true},
      {"图像置乱", [](CImage& i) { return i.Jumble(3, 2); }, true},
      {"图像置乱", [](CImage& i) { return i.Jumble(7, 3); }, true},
  });
}

TEST(ScatterDistortions, FarOutSizesOnTinyImagesAndSeveralAreas) {
  FrozenClock clock;
  std::vector<blurtest::FilterRun> runs;
  for (int32_t v : {0, 1, 2, 199, 5000, INT_MAX, INT_MIN, -7}) {
    runs.push_back([v](CImage& i) { return i.LookThroughGlass(v, v); });
    runs.push_back([v](CImage& i) { return i.LookThroughGlass(3, v); });
    runs.push_back([v](CImage& i) { return i.Shift(v, 0); });
    runs.push_back([v](CImage& i) { return i.Shift(v, 1); });
    runs.push_back([v](CImage& i) { return i.Jumble(v, v); });
    runs.push_back([v](CImage& i) { return i.Jumble(1, v); });
  }
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(runs);
}

}  // namespace
