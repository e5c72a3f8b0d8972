// Oil painting against a brute-force count of every pixel's whole window, and its
// clamps, ties and border cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

// Channel k of the window's winning mean at (x, y), counted afresh from `old`.
int32_t BruteForce(const Before& old, int32_t x, int32_t y, int32_t k, int32_t brush, int32_t smooth) {
  // Levels run from 0 to `smooth` inclusive, hence the extra slot. With `smooth` 0 there is a
  // single level, and the result is the mean of the entire window.
  std::vector<int64_t> count(size_t(smooth) + 1), sum(size_t(smooth) + 1);
  // The window is cut at the picture's edges and nothing is repeated beyond them: in a corner,
  // brush 1 sees 4 pixels instead of 9. The selection plays no part here, so unselected neighbours
  // count as well.
  for (int32_t yy = std::max(0, y - brush); yy <= std::min(old.H - 1, y + brush); ++yy)
    for (int32_t xx = std::max(0, x - brush); xx <= std::min(old.W - 1, x + brush); ++xx) {
      // For colour the weighted sum is divided as an integer before it becomes a double: channels
      // 10, 20 and 31 give 81 / 4 = 20, not 20.25. Keeping the fraction could move a pixel to
      // another level.
      const double q = old.Bpp == 1 ? old.At(xx, yy, 0)
                                    : double((old.At(xx, yy, 0) + 2 * old.At(xx, yy, 1) + old.At(xx, yy, 2)) / 4);
      // Brightness is rounded to the nearest level. With `smooth` 7, 128 gives 3.51 and so level
      // 4, while 255 gives exactly 7, the last slot.
      const size_t level = size_t(std::lround(q * smooth / 255));
      ++count[level];
      sum[level] += old.At(xx, yy, k);
    }
  // max_element returns the first of equal maxima, so the lower level wins a tie.
  const size_t best = size_t(std::max_element(count.begin(), count.end()) - count.begin());
  // The divisor is at least 1, because the window contains the pixel itself and the winning level
  // has the highest count. Levels are chosen by brightness, so all channels of a pixel average the
  // same set of neighbours.
  return int32_t(sum[best] / count[best]);
}

TEST(OilPainting, MatchesTheWholeWindowCount) {
  const struct {
    int32_t Brush, Smooth;
    bool Masked;
  } cases[] = {{1, 0, false}, {1, 255, true}, {2, 7, true}, {3, 100, false}, {5, 30, true}, {20, 255, false}};
  for (int32_t bits : stylizetest::kBits)
    for (const auto& t : cases) {
      Canvas c(23, 14, bits);
      c.Noise(uint32_t(t.Brush * 7 + bits));
      // Coarse blocks make levels repeat, so that real ties and winners occur.
      for (int32_t y = 0; y < 14; ++y)
        for (int32_t x = 0; x < 23; ++x)
          if ((x / 3 + y / 2) % 3 == 0) std::fill_n(c.At(x, y), std::min(c.Bpp(), 3), uint8_t(40 + x));
      // Holes and partial bytes split the rows into many rectangles.
      auto mask = [&](int32_t x, int32_t y) {
        // One function describes both the mask that is selected and the mask the result is checked
        // with, so the two cannot drift apart. Without a mask it answers 255 and nothing is
        // selected.
        return !t.Masked ? 255 : ((x / 4 + y / 3) % 3 == 0 ? 0 : std::min(255, 20 + x * 17 + y * 5));
      };
      if (t.Masked) c.Select(mask);
      // Taken after the blocks are drawn, since the brute-force count has to see the same picture
      // as the filter.
      const Before old(c);
      int32_t brush = t.Brush, smooth = t.Smooth;
      EXPECT_TRUE(c.Img.OilPainting(brush, smooth));
      stylizetest::ExpectResult(
          c, old, std::min(c.Bpp(), 3),
          [&](int32_t x, int32_t y, int32_t k) { return BruteForce(old, x, y, k, t.Brush, t.Smooth); }, mask,
          "oil " + std::to_string(bits) + " " + std::to_string(t.Brush) + " " + std::to_string(t.Smooth));
    }
}

TEST(OilPainting, ParametersComeBackClamped) {
  const struct {
    int32_t Brush, Smooth, WantBrush, WantSmooth;
  } cases[] = {{0, -1, 1, 0}, {101, 300, 100, 255}, {-7, 256, 1, 255}, {20, 0, 20, 0}};
  for (const auto& t : cases) {
    Canvas c(9, 7, 24);
    c.Noise(5);
    // Noise from the same seed makes this a twin of `c`. It gets the already clamped values, so
    // equal bytes show that the clamped values were the ones used, not merely reported.
    Canvas same(9, 7, 24);
    same.Noise(5);
    int32_t brush = t.Brush, smooth = t.Smooth, wantBrush = t.WantBrush, wantSmooth = t.WantSmooth;
    EXPECT_TRUE(c.Img.OilPainting(brush, smooth));
    EXPECT_EQ(brush, t.WantBrush);
    EXPECT_EQ(smooth, t.WantSmooth);
    same.Img.OilPainting(wantBrush, wantSmooth);
    EXPECT_EQ(c.Bytes(), same.Bytes()) << t.Brush << " " << t.Smooth;
  }
}

TEST(OilPainting, TiesTakeTheLowerLevelAndOneColourStays) {
  // Both windows of brush 1 hold 200 and 20 once each: the lower level, 20, wins.
  Canvas tie(2, 1, 8);
  *tie.At(0, 0) = 200;
  *tie.At(1, 0) = 20;
  // With `smooth` 255 the level equals the grey value. Both parameters are within range and keep
  // their values, so the flat picture below reuses them.
  int32_t brush = 1, smooth = 255;
  EXPECT_TRUE(tie.Img.OilPainting(brush, smooth));
  EXPECT_EQ(*tie.At(0, 0), 20);
  EXPECT_EQ(*tie.At(1, 0), 20);

  // One colour fills one level, whose mean is 77 again. The fourth byte rises by 40 a column, up
  // to 200, so averaging it with its neighbours would show in the comparison.
  Canvas flat(6, 5, 32);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      std::fill_n(flat.At(x, y), 3, uint8_t(77));
      flat.At(x, y)[3] = uint8_t(x * 40);
    }
  const std::vector<uint8_t> before = flat.Bytes();
  EXPECT_TRUE(flat.Img.OilPainting(brush, smooth));
  EXPECT_EQ(flat.Bytes(), before);
}

}  // namespace
