// The dice portrait: pips by level in every cell size, the clipped cells at the right
// edge, the grid drawn over the cells, colours and alpha, and that the selection plays
// no part.
#include <gtest/gtest.h>

#include <vector>

#include "filters/blur_fixture.h"
#include "filters/frame_checks.h"
#include "platform/colors.h"

namespace {

using blurtest::Canvas;

constexpr COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF;

void Fill(Canvas& c, uint8_t v) {
  for (int32_t y = 0; y < c.Img.Height(); ++y)
    for (int32_t x = 0; x < c.Img.Width(); ++x)
      for (int32_t k = 0; k < c.Bpp(); ++k) c.At(x, y)[k] = v;
}

// Pips of the cell at (x0, y0) of side n: 4-connected groups of pixels whose first byte
// is nearly the black foreground (the cores of the pips; their soft edges stay apart).
int32_t CountPips(Canvas& c, int32_t x0, int32_t y0, int32_t n) {
  std::vector<int32_t> seen(size_t(n * n), 0);
  auto dark = [&](int32_t x, int32_t y) { return c.At(x0 + x, y0 + y)[0] <= 25; };
  int32_t groups = 0;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      if (seen[size_t(y * n + x)] || !dark(x, y)) continue;
      ++groups;
      std::vector<std::pair<int32_t, int32_t>> stack = {{x, y}};
      seen[size_t(y * n + x)] = 1;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        const std::pair<int32_t, int32_t> next[4] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& [qx, qy] : next)
          if (qx >= 0 && qy >= 0 && qx < n && qy < n && !seen[size_t(qy * n + qx)] && dark(qx, qy)) {
            seen[size_t(qy * n + qx)] = 1;
            stack.push_back({qx, qy});
          }
      }
    }
  return groups;
}

TEST(DicePortrait, EachLevelBandGivesItsPipsInEveryCellSize) {
  const std::pair<uint8_t, int32_t> bands[] = {{0, 1},   {41, 1},  {42, 2},  {83, 2},  {84, 3},  {124, 3},
                                               {125, 4}, {165, 4}, {166, 5}, {206, 5}, {207, 6}, {255, 6}};
  for (int32_t bits : {8, 24, 32})
    for (int32_t size = 0; size < 3; ++size)
      for (const auto& [level, pips] : bands) {
        SCOPED_TRACE(testing::Message() << bits << " bits, size " << size << ", level " << int(level));
        const int32_t n = 8 << size;
        Canvas c(2 * n, 2 * n, bits);
        Fill(c, level);
        EXPECT_FALSE(c.Img.DicePortrait(kBlack, kWhite, size, false));
        for (int32_t cy = 0; cy < 2; ++cy)
          for (int32_t cx = 0; cx < 2; ++cx) {
            EXPECT_EQ(CountPips(c, cx * n, cy * n, n), pips);
            EXPECT_EQ(c.At(cx * n, cy * n)[0], 255);  // the cell's corner keeps the fill
          }
      }
}

// Ten columns with cells of 8: the second column of cells is two pixels wide and its
// level the mean of those two columns alone (white: six pips, of which only the left
// column's edges reach pixel 9); the first, black, has its one centre pip.
TEST(DicePortrait, AClippedCellTakesTheMeanOfItsOwnPixels) {
  Canvas c(10, 8, 24);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 10; ++x)
      for (int32_t k = 0; k < 3; ++k) c.At(x, y)[k] = x < 8 ? 0 : 255;
  c.Img.DicePortrait(kBlack, kWhite, 0, false);
  EXPECT_EQ(CountPips(c, 0, 0, 8), 1);
  for (int32_t y = 0; y < 8; ++y) EXPECT_EQ(c.At(8, y)[0], 255) << y;
  // Left column pips at rows 1..3, 3..5 and 5..7: the middle one shows only with six.
  for (int32_t y : {2, 4, 6}) {
    EXPECT_LT(c.At(9, y)[0], 200) << y;
    EXPECT_GT(c.At(9, y)[0], 25) << y;
  }
  EXPECT_EQ(c.At(9, 0)[0], 255);
}

// Colour images fill with the background's bytes and draw in the foreground's, grey
// images in their greys (the grid too, so that it shows); alpha stays as it was.
TEST(DicePortrait, TheGridLiesOverTheCellsInTheForegroundAndAlphaStays) {
  const COLORREF fore = platform::Rgb(200, 100, 40), back = platform::Rgb(10, 60, 250);
  for (int32_t bits : {8, 24, 32}) {
    SCOPED_TRACE(bits);
    Canvas plain(37, 21, bits), grid(37, 21, bits);
    plain.Noise(5);
    grid.Noise(5);
    const std::vector<uint8_t> before = grid.Bytes();
    plain.Img.DicePortrait(fore, back, 0, false);
    grid.Img.DicePortrait(fore, back, 0, true);
    const std::vector<uint8_t> foreBytes = bits == 8 ? std::vector<uint8_t>{110} : std::vector<uint8_t>{40, 100, 200};
    const std::vector<uint8_t> backBytes = bits == 8 ? std::vector<uint8_t>{95} : std::vector<uint8_t>{250, 60, 10};
    for (int32_t y = 0; y < 21; ++y)
      for (int32_t x = 0; x < 37; ++x) {
        const bool line = x % 8 == 0 || y % 8 == 0;
        for (size_t k = 0; k < foreBytes.size(); ++k) {
          ASSERT_EQ(grid.At(x, y)[k], line ? foreBytes[k] : plain.At(x, y)[k]) << x << "," << y;
          if (x % 8 == 0 && y % 8 == 0) {
            ASSERT_EQ(plain.At(x, y)[k], backBytes[k]);
          }
        }
        if (bits == 32) {
          ASSERT_EQ(grid.At(x, y)[3], before[size_t(y * grid.Img.Stride() + x * 4 + 3)]);
        }
      }
  }
}

// No selection test: an empty or a small selection changes nothing in the result, no
// message is shown, and the events name the caption once.
TEST(DicePortrait, TheSelectionPlaysNoPart) {
  Canvas whole(30, 19, 24);
  whole.Noise(2);
  whole.Img.DicePortrait(kBlack, kWhite, 1, true);
  for (int32_t selected : {0, 1}) {
    Canvas c(30, 19, 24);
    c.Noise(2);
    c.Select([&](int32_t x, int32_t y) { return selected && x < 3 && y < 3 ? 255 : 0; });
    EXPECT_FALSE(c.Img.DicePortrait(kBlack, kWhite, 1, true));
    EXPECT_EQ(c.Bytes(), whole.Bytes());
    EXPECT_TRUE(test::MessageBoxes().Shown.empty());
    ASSERT_EQ(c.Log.Entries.size(), 2u);
    EXPECT_EQ(c.Log.Entries[0].Name, "骰子画");
    EXPECT_EQ(c.Log.Steps(), 1);
  }
}

TEST(DicePortrait, TinyPicturesOtherFormatsAndThreads) {
  Canvas one(1, 1, 24);
  one.Img.DicePortrait(kBlack, kWhite, 0, false);
  EXPECT_EQ(one.At(0, 0)[0], 255);  // the centre pip lies outside a one-pixel cell
  for (int32_t size : {-5, 0, 2, 9}) {
    Canvas row(10, 1, 32);
    row.Noise(1);
    row.Img.DicePortrait(kBlack, kWhite, size, true);
    EXPECT_EQ(row.Log.Steps(), 1);
  }
  blurtest::ExpectOtherFormatsUntouched("骰子画", [](CImage& i) { return i.DicePortrait(kBlack, kWhite, 0, true); },
                                        false);
  blurtest::ExpectSameBytesOnAnyThreadCount(
      "dice", [](CImage& i) { return i.DicePortrait(0x102030, 0xE0D0C0, 0, true); }, false);
}

}  // namespace
