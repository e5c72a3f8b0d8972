/*
 * Checks emboss and relief against a slow per-pixel definition. The offsets of a direction are
 * pinned on their own first, because Samples takes its shift and fraction from the same
 * EmbossOffsetOf and could not expose a mistake in it. The later tests run the operations in place
 * on small canvases and compare with a copy taken beforehand or with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "filters/stylize/emboss_offset.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

TEST(EmbossRelief, OffsetsAlongTheDirection) {
  // Ix and Iy are floored, so F is a forward fraction in 1024ths even for negative offsets:
  // -2.1213 is -3 plus 0.8787, and 0.8787 x 1024 rounds to 900.
  const struct {
    int32_t Angle, Radius;
    int64_t Ix, Iy;
    int32_t F;
  } cases[] = {
      {135, 3, -3, 2, 900},  // dx = -2.1213
      {90, 3, 0, 2, 0},      // 3 sin(90 x 3.14159 / 180) = 2.9999999999974, floored
      {-90, 3, 0, -3, 0},
      {0, 5, 5, 0, 0},
      {400, 3, -3, 0, 0},    // limited to 180
      {-400, 3, -3, -1, 0},  // limited to -180; sin(-3.14159) is just below 0, floored to -1
      {45, 0, 0, 0, 0},
  };
  for (const auto& k : cases) {
    const EmbossOffset o = EmbossOffsetOf(k.Angle, k.Radius);
    EXPECT_EQ(o.Ix, k.Ix) << k.Angle << " r " << k.Radius;
    EXPECT_EQ(o.Iy, k.Iy) << k.Angle << " r " << k.Radius;
    EXPECT_EQ(o.F, k.F) << k.Angle << " r " << k.Radius;
  }
  EXPECT_NEAR(EmbossOffsetOf(135, 3).Dx, -2.1213, 1e-4);
}

// The samples written out from their definition, positions clamped to the image.
struct Samples {
  const Before& B;
  EmbossOffset O;
  // The neighbour is counted from the clamped column, not from x + Ix. With Ix = -3 and x = 0, c
  // is 0 and n is 1, so the left edge still blends two different columns.
  int32_t F(int32_t x, int64_t r, int32_t k) const {
    const int64_t c = std::clamp<int64_t>(x + O.Ix, 0, B.W - 1), n = std::clamp<int64_t>(c + 1, 0, B.W - 1);
    return ((1024 - O.F) * B.Clamped(c, r, k) + O.F * B.Clamped(n, r, k)) / 1024;
  }
  // Mirrors F: the column offset is subtracted and the neighbour lies one to the left, again
  // counted after clamping.
  int32_t Bk(int32_t x, int64_t r, int32_t k) const {
    const int64_t c = std::clamp<int64_t>(x - O.Ix, 0, B.W - 1), n = std::clamp<int64_t>(c - 1, 0, B.W - 1);
    return ((1024 - O.F) * B.Clamped(c, r, k) + O.F * B.Clamped(n, r, k)) / 1024;
  }
};

TEST(EmbossRelief, MatchTheirDefinitionsInEveryFormatAndMask) {
  const struct {
    // 8421504 is the largest amount whose product with a difference of 255 still fits in int32_t:
    // 2147483520.
    int32_t Angle, Radius, Amount;
  } cases[] = {{135, 3, 100}, {0, 2, 100}, {90, 3, 250}, {-37, 20, 40}, {170, 1, 500}, {45, 4, -300}, {135, 3, 8421504}};
  for (const auto& p : cases)
    for (int32_t bits : stylizetest::kBits)
      for (bool soft : {false, true})
        for (bool relief : {false, true}) {
          Canvas c(61, 10, bits);  // wide enough for the 32-byte lanes and their tails
          c.Noise(uint32_t(p.Angle + bits + soft));
          if (soft) c.Select(stylizetest::SoftMask);
          // Taken after the noise and before the call, which overwrites the canvas.
          const Before old(c);
          const Samples s{old, EmbossOffsetOf(p.Angle, p.Radius)};
          EXPECT_TRUE(relief ? c.Img.Relief(p.Angle, p.Radius) : c.Img.Emboss(p.Angle, p.Radius, p.Amount));
          stylizetest::ExpectResult(
              c, old, bits == 8 ? 1 : 3,
              [&](int32_t x, int32_t y, int32_t k) {
                const int64_t plus = y + s.O.Iy, minus = y - s.O.Iy;
                // The relief weights 1 + 1 + 1 - 2 add up to 1, so a flat area keeps its value;
                // the emboss difference is 0 there and gives 127.
                if (relief)
                  return std::clamp(s.F(x, plus, k) + s.Bk(x, minus, k) + s.Bk(x, plus, k) - 2 * s.F(x, minus, k), 0, 255);
                const int32_t d = s.F(x, plus, k) - s.Bk(x, minus, k);
                return std::clamp(d * p.Amount / 100 + 127, 0, 255);
              },
              [&](int32_t x, int32_t y) { return soft ? stylizetest::SoftMask(x, y) : 255; },
              std::string(relief ? "relief" : "emboss") + " angle " + std::to_string(p.Angle) + " bits " +
                  std::to_string(bits));
          EXPECT_EQ(c.Log.Entries.at(0).Name, relief ? "浮雕" : "雕刻");
        }
}

TEST(EmbossRelief, AngleZeroComparesColumnsAcrossThePixel) {
  // A plain difference of the pixels r columns right and left: a convolution [-1 0 ... 0 1].
  Canvas c(12, 1, 8);
  for (int32_t x = 0; x < 12; ++x) *c.At(x, 0) = uint8_t(x * x);
  c.Img.Emboss(0, 2, 100);
  // The squares differ by 8x, so x = 5 gives 49 - 9 + 127 = 167. Columns 2 to 9 keep both samples
  // inside the row.
  for (int32_t x = 2; x < 10; ++x) EXPECT_EQ(*c.At(x, 0), std::clamp((x + 2) * (x + 2) - (x - 2) * (x - 2) + 127, 0, 255)) << x;
}

TEST(EmbossRelief, SaturationFlatAreasAndRadiusZero) {
  const struct {
    // The amounts bracket both limits: 26 x 500 / 100 + 127 = 257 is cut to 255, while 25 gives
    // 252.
    int32_t Amount, Difference, Expected;
  } cases[] = {{500, 26, 255}, {500, -26, 0}, {500, 25, 252}, {100, 128, 255}, {100, -128, 0}, {100, 127, 254}};
  for (const auto& k : cases) {
    Canvas c(3, 1, 8);
    *c.At(0, 0) = uint8_t(100 - k.Difference / 2);
    *c.At(2, 0) = uint8_t(100 - k.Difference / 2 + k.Difference);
    c.Img.Emboss(0, 1, k.Amount);
    EXPECT_EQ(*c.At(1, 0), k.Expected) << k.Amount << " " << k.Difference;
  }
  // The colours are constant, so neither the radius nor clamping at the border may change the
  // result; only alpha varies.
  for (int32_t radius : {0, 3, 1000}) {
    Canvas c(6, 5, 32);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 6; ++x) {
        uint8_t* p = c.At(x, y);
        p[0] = 10, p[1] = 140, p[2] = 250, p[3] = uint8_t(x * 40);
      }
    Canvas r(6, 5, 32);
    const std::vector<uint8_t> bytes = c.Bytes();
    std::copy(bytes.begin(), bytes.end(), r.Img.Pointer());
    c.Img.Emboss(135, radius, 300);
    r.Img.Relief(135, radius);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 6; ++x) {
        EXPECT_EQ(c.At(x, y)[0], 127);
        EXPECT_EQ(c.At(x, y)[2], 127);
        EXPECT_EQ(c.At(x, y)[3], x * 40);  // alpha kept
        EXPECT_EQ(r.At(x, y)[1], 140);
        EXPECT_EQ(r.At(x, y)[3], x * 40);
      }
  }
}

}  // namespace
