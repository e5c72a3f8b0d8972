#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/render/plasma_subdivision.h"
#include "platform/rnd.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Canvas;

// A 3 x 3 grey (or colour) box in a tight buffer.
struct Box {
  std::vector<uint8_t> Bytes;
  plasma::PlasmaPixels Pixels;
  explicit Box(int32_t channels)
      : Bytes(size_t(9 * channels)), Pixels{Bytes.data(), 3 * channels, channels, channels} {}
  uint8_t At(int32_t x, int32_t y, int32_t c = 0) const { return Bytes[size_t((y * 3 + x) * Pixels.Bpp + c)]; }
  void Set(int32_t x, int32_t y, uint8_t v) { Bytes[size_t((y * 3 + x) * Pixels.Bpp)] = v; }
};

TEST(Plasma, SeedingSetsEightPointsAndLeavesTheBottomLeftCorner) {
  Box box(1);
  box.Set(0, 2, 77);
  std::vector<int32_t> table(10001, 0);
  for (int32_t i = 0; i < 8; ++i) table[size_t(i)] = 10 * (i + 1);
  plasma::PlasmaWalk walk{box.Pixels, table, 128};
  EXPECT_FALSE(plasma::SubdividePlasmaB(walk, 0, 0, 2, 2, -1, 0));
  EXPECT_EQ(walk.K, 8);
  // (x1, y1), (x2, y1), (x2, y2), (xm, ym), (x1, ym), (x2, ym), (xm, y1), (xm, y2).
  const uint8_t want[3][3] = {{10, 70, 20}, {50, 40, 60}, {77, 80, 30}};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(box.At(x, y), want[y][x]) << x << "," << y;

  // Colour boxes take three values a point, blue first.
  Box colour(3);
  for (int32_t i = 0; i < 24; ++i) table[size_t(i)] = i;
  plasma::PlasmaWalk colourWalk{colour.Pixels, table, 128};
  plasma::SubdividePlasmaA(colourWalk, 0, 0, 2, 2, -1, 0);
  EXPECT_EQ(colourWalk.K, 24);
  EXPECT_EQ(colour.At(2, 0, 0), 3);
  EXPECT_EQ(colour.At(2, 0, 2), 5);
  EXPECT_EQ(colour.At(1, 2, 1), 22);
}

TEST(Plasma, MidpointsTakeAveragesAndShrinkingDisplacements) {
  // Corners 10, 20 (bottom left), 30, 40; table 0, 255, 128, 64, 200. The level is the
  // scale: u = round(T x 64) \ level, each point avg + (2u + 1) t \ 256 - u, clamped.
  struct Case {
    double Turbulence;
    int32_t Level;
    uint8_t Left, Right, Bottom, Top, Middle;
    int32_t K;
  };
  const Case cases[] = {
      {2, 1, 0, 162, 30, 0, 97, 5},     // u 128: 35 + 255 - 128, 25 + 200 - 128
      {2, 2, 0, 99, 30, 0, 61, 5},      // u 64: 35 + 128 - 64, 25 + 100 - 64
      {2, 3, 0, 77, 30, 0, 49, 5},      // u 42 (128 \ 3): 35 + 84 - 42, 25 + 66 - 42
      {0.01, 1, 14, 36, 30, 19, 26, 5}, // u 1: each point avg + 3t \ 256 - 1
      {0.01, 2, 15, 35, 30, 20, 25, 0}, // u 0: plain averages, the index stays
  };
  for (const Case& k : cases) {
    Box box(1);
    box.Set(0, 0, 10), box.Set(0, 2, 20), box.Set(2, 0, 30), box.Set(2, 2, 40);
    std::vector<int32_t> table(10001, 0);
    const int32_t values[5] = {0, 255, 128, 64, 200};
    for (int32_t i = 0; i < 5; ++i) table[size_t(i)] = values[i];
    plasma::PlasmaWalk walk{box.Pixels, table, plasma::TurbulenceSize(k.Turbulence)};
    // A 3 x 3 box is done at once: neither side spans three pixels more.
    EXPECT_TRUE(plasma::SubdividePlasmaB(walk, 0, 0, 2, 2, 0, k.Level));
    const std::string what = std::to_string(k.Turbulence) + " level " + std::to_string(k.Level);
    EXPECT_EQ(box.At(0, 1), k.Left) << what;
    EXPECT_EQ(box.At(2, 1), k.Right) << what;
    EXPECT_EQ(box.At(1, 2), k.Bottom) << what;
    EXPECT_EQ(box.At(1, 0), k.Top) << what;
    EXPECT_EQ(box.At(1, 1), k.Middle) << what;
    EXPECT_EQ(walk.K, k.K) << what;
  }
  EXPECT_EQ(plasma::TurbulenceSize(0.01), 1);
  EXPECT_EQ(plasma::TurbulenceSize(2), 128);
  EXPECT_EQ(plasma::TurbulenceSize(-3), 0);
  EXPECT_EQ(plasma::TurbulenceSize(1e300), int64_t(1) << 30);
}

// Draws for one run: the table's 10001, scripted so that both runs see the same.
std::vector<double> Draws(uint32_t seed) {
  std::vector<double> d(10001);
  for (double& v : d) {
    seed = seed * 1664525u + 1013904223u;
    v = (seed >> 8) / double(1 << 24);
  }
  return d;
}

TEST(Plasma, ScriptedDrawsGiveTheSameBytesAndTheCornerMatters) {
  auto run = [](int32_t bits, int32_t x, int32_t y, uint8_t v) {
    Canvas c(13, 9, bits);
    c.Noise(4);
    c.At(0, 8)[0] = 10;
    c.At(x, y)[0] = v;
    platform::Rnd::ScriptDraws(Draws(99));
    c.Img.Plasma(1.5, 255, 0);
    EXPECT_EQ(platform::Rnd::ScriptedDrawsLeft(), 0u);
    EXPECT_EQ(c.Log.Steps(), 1);
    return c.Bytes();
  };
  for (int32_t bits : stylizetest::kBits) {
    const std::vector<uint8_t> a = run(bits, 0, 8, 10), b = run(bits, 0, 8, 10);
    EXPECT_EQ(a, b) << bits;
    // The bottom-left corner is never seeded: its old value shapes the plasma. Any other
    // pixel is written before it is read.
    EXPECT_NE(run(bits, 0, 8, 200), a) << bits;
    EXPECT_EQ(run(bits, 3, 2, 200), a) << bits;
  }
  platform::Rnd::ScriptDraws({});
}

TEST(Plasma, BoxesWithoutPlasmaAndOpacity) {
  for (int32_t bits : stylizetest::kBits) {
    // One pixel wide or high: the pixels are combined with themselves, normally unchanged.
    for (auto [w, h] : {std::pair{1, 9}, std::pair{9, 1}}) {
      Canvas c(w, h, bits);
      c.Noise(5);
      const std::vector<uint8_t> before = c.Bytes();
      EXPECT_FALSE(c.Img.Plasma(2, 255, 0));
      EXPECT_EQ(c.Bytes(), before) << bits;
    }
    // Opacity 0 (only the low byte counts) and a separator code change nothing.
    for (auto [opacity, blend] : {std::pair{0, 0}, std::pair{256, 0}, std::pair{255, 2}}) {
      Canvas c(12, 8, bits);
      c.Noise(6);
      const std::vector<uint8_t> before = c.Bytes();
      c.Img.Plasma(2, opacity, blend);
      EXPECT_EQ(c.Bytes(), before) << bits << " " << opacity << " " << blend;
    }
  }
  // Alpha is never touched.
  Canvas argb(12, 8, 32);
  argb.Noise(8);
  const stylizetest::Before old(argb);
  argb.Img.Plasma(2, 255, 0);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 12; ++x) ASSERT_EQ(argb.At(x, y)[3], old.At(x, y, 3));
}

}  // namespace
