// Illusion against its formulas written out with the library's atan2, and its cases
// without a turn or a radius.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

// The selection's bounding box (inclusive) as the reference sees it.
struct Box {
  int32_t L, T, R, B;
};

int32_t Expected(const Before& old, const Box& box, int32_t x, int32_t y, int32_t k, int32_t division, int32_t cx,
                 int32_t cy) {
  const double pi = 3.14159265358979, turn = 6.28318530717958;
  const int32_t r = int32_t(std::nearbyint(std::hypot(box.R - box.L, box.B - box.T) / 2)), d = r / 2;
  const double dx = double(x - cx) / r, dy = double(y - cy) / r;
  double theta = std::fmod(std::atan2(dy, dx) + pi / division + 2 * turn, turn);
  const int32_t step = int32_t(std::nearbyint(theta / turn * 32768));
  const double a = step / 32768.0 * turn;
  const double w = std::min(256.0, 256 * std::hypot(dx, dy));
  const int64_t sx = std::llround(x - d * std::cos(a)), sy = std::llround(y - d * std::sin(a));
  const int32_t s = old.Clamped(sx, sy, k), c = old.At(x, y, k);
  return int32_t(std::nearbyint(s * w + (256 - w) * c)) / 256;
}

TEST(Illusion, MatchesItsFormulas) {
  const struct {
    int32_t Division, Cx, Cy;
    bool Masked;
  } cases[] = {{2, 10, 6, false}, {10, 3, 9, true}, {100, 30, -5, false}, {-3, 0, 0, true}, {7, 12, 7, true}};
  for (int32_t bits : stylizetest::kBits)
    for (const auto& t : cases) {
      Canvas c(25, 16, bits);
      c.Noise(uint32_t(t.Division + 40 + bits));
      Box box{0, 0, 24, 15};
      if (t.Masked) {
        c.Select(stylizetest::SoftMask);
        box = {2, 1, 12, 8};
      }
      const Before old(c);
      int32_t division = t.Division, cx = t.Cx, cy = t.Cy;
      EXPECT_TRUE(c.Img.Illusion(division, cx, cy));
      stylizetest::ExpectResult(
          c, old, std::min(c.Bpp(), 3),
          [&](int32_t x, int32_t y, int32_t k) { return Expected(old, box, x, y, k, t.Division, t.Cx, t.Cy); },
          t.Masked ? stylizetest::SoftMask : [](int32_t, int32_t) { return 255; },
          "illusion " + std::to_string(bits) + " " + std::to_string(t.Division));
    }
}

TEST(Illusion, CentreKeepsItsValueAndFarPixelsTakeTheirSource) {
  // 61 x 21: R = nearest(sqrt(60^2 + 20^2) / 2) = 32, D = 16; with a large division the
  // source lies D pixels towards the centre.
  Canvas c(61, 21, 24);
  c.Noise(9);
  const Before old(c);
  int32_t division = 100000, cx = 20, cy = 10;
  EXPECT_TRUE(c.Img.Illusion(division, cx, cy));
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(c.At(20, 10)[k], old.At(20, 10, k));
    EXPECT_EQ(c.At(55, 10)[k], old.At(39, 10, k));  // 35 right of the centre: replaced
  }
}

TEST(Illusion, NoTurnOrNoRadiusChangesNothing) {
  // Division 0; work boxes of one pixel and of two side by side (R = 0); a 2 x 2 box
  // (R = 1, D = 0: each pixel mixed with itself).
  const struct {
    int32_t Division, W, H;
  } cases[] = {{0, 9, 7}, {5, 1, 1}, {5, 2, 1}, {5, 1, 2}, {5, 2, 2}};
  for (const auto& t : cases) {
    Canvas c(t.W, t.H, 32);
    c.Noise(3);
    const std::vector<uint8_t> before = c.Bytes();
    int32_t division = t.Division, cx = 0, cy = 0;
    EXPECT_TRUE(c.Img.Illusion(division, cx, cy));
    EXPECT_EQ(c.Bytes(), before) << t.Division << " " << t.W << "x" << t.H;
    ASSERT_EQ(c.Log.Entries.size(), 2u);
    EXPECT_EQ(c.Log.Entries[0].Name, "幻象");
    EXPECT_EQ(c.Log.Steps(), 1);
  }
}

}  // namespace
