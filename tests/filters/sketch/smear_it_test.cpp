// Smear strokes placed by scripted random draws: the pixels each shape covers, the mix,
// the working copy that keeps strokes from building up, the mask, and repeats under a
// frozen clock.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "filters/blur_fixture.h"
#include "platform/clock.h"
#include "platform/rnd.h"

namespace {

using blurtest::Canvas;
using Pixels = std::set<std::pair<int, int>>;

constexpr int kSize = 21;

// A grey 101 picture with a 200 pixel at (x, y); one stroke from there with the draws
// given after the two that place it.
Pixels StrokeAt(int bits, int x, int y, int32_t smear, int32_t distance, int32_t angle, std::vector<double> more) {
  Canvas c(kSize, kSize, bits);
  std::fill(c.Img.Pointer(), c.Img.Pointer() + c.Img.Stride() * kSize, uint8_t(101));
  std::fill(c.At(x, y), c.At(x, y) + c.Bpp(), uint8_t(200));
  std::vector<double> draws{double(x) / (kSize - 1), double(y) / (kSize - 1)};
  draws.insert(draws.end(), more.begin(), more.end());
  platform::Rnd::ScriptDraws(draws);
  int32_t amount = 1;
  EXPECT_TRUE(c.Img.SmearIt(amount, distance, smear, angle));
  EXPECT_EQ(platform::Rnd::ScriptedDrawsLeft(), 0u);
  platform::Rnd::ScriptDraws({});
  Pixels covered;
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      const int want = px == x && py == y ? 200 : 101;
      const uint8_t* p = c.At(px, py);
      if (p[0] == want) continue;
      EXPECT_EQ(p[0], 150) << px << "," << py;  // (101 + 200) / 2
      covered.insert({px, py});
    }
  covered.insert({x, y});  // the start pixel mixes with itself
  return covered;
}

Pixels Box(int x0, int y0, int x1, int y1) {
  Pixels p;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) p.insert({x, y});
  return p;
}

Pixels Join(Pixels a, const Pixels& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST(SmearIt, ShapesCoverTheirPixels) {
  // L = round(u * Distance + 1): u = 0 gives 1, u = 0.5 of Distance 4 gives 3.
  struct Case {
    const char* What;
    int32_t Smear, Distance, Angle;
    std::vector<double> Length;
    Pixels Want;
  };
  const Case cases[] = {
      {"cross L 1", 0, 7, 0, {0.0}, Join(Box(9, 10, 12, 10), Box(10, 9, 10, 12))},
      {"cross L 3", 0, 4, 0, {0.5}, Join(Box(7, 10, 14, 10), Box(10, 7, 10, 14))},
      {"disc 1", 1, 1, 0, {}, Box(9, 9, 11, 11)},
      {"square 1", 2, 1, 0, {}, Box(8, 8, 13, 13)},
      {"line 0", 3, 4, 0, {0.5}, Box(7, 10, 13, 10)},
      {"line 180", 3, 4, 180, {0.5}, Box(7, 10, 13, 10)},
      {"line 90", 3, 4, 90, {0.5}, Box(10, 7, 10, 13)},
      {"line 30 L 1", 3, 9, 30, {0.0}, Box(9, 10, 11, 10)},
      {"line 30 L 2", 3, 2, 30, {0.5}, {{8, 9}, {9, 9}, {10, 10}, {11, 10}, {12, 11}}},
      {"line 45", 3, 2, 45, {0.5}, {{9, 9}, {10, 10}, {11, 11}}},
      {"line 225", 3, 2, 225, {0.5}, {{9, 9}, {10, 10}, {11, 11}}},
      {"line 135", 3, 2, 135, {0.5}, {{11, 9}, {10, 10}, {9, 11}}},
      {"smear 4 is a line", 4, 2, 135, {0.5}, {{11, 9}, {10, 10}, {9, 11}}},
  };
  for (int bits : {24, 32, 8})
    for (const Case& k : cases) EXPECT_EQ(StrokeAt(bits, 10, 10, k.Smear, k.Distance, k.Angle, k.Length), k.Want) << k.What << " " << bits;
}

TEST(SmearIt, StrokesAtTheEdgeAreClipped) {
  EXPECT_EQ(StrokeAt(24, 0, 0, 2, 1, 0, {}), Box(0, 0, 3, 3));
  EXPECT_EQ(StrokeAt(24, 20, 20, 0, 3, 0, {0.0}), Join(Box(19, 20, 20, 20), Box(20, 19, 20, 20)));
  EXPECT_EQ(StrokeAt(8, 20, 0, 1, 1, 0, {}), Box(19, 0, 20, 1));
}

// Two strokes over one spot: the second one's mixes with the unchanged picture decide.
TEST(SmearIt, StrokesDoNotBuildUpAndTheMaskWeighsTheResult) {
  for (int bits : {24, 32}) {
    Canvas c(9, 9, bits);
    std::fill(c.Img.Pointer(), c.Img.Pointer() + c.Img.Stride() * 9, uint8_t(100));
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x)
        if (bits == 32) c.At(x, y)[3] = uint8_t(x * 20 + y);
    std::fill(c.At(2, 4), c.At(2, 4) + 3, uint8_t(220));
    std::fill(c.At(6, 4), c.At(6, 4) + 3, uint8_t(20));
    c.Select([](int32_t x, int32_t) { return x == 8 ? 0 : (x == 7 ? 128 : 255); });
    const std::vector<uint8_t> before = c.Bytes();
    platform::Rnd::ScriptDraws({2.0 / 8, 0.5, 0.5, 6.0 / 8, 0.5, 0.5});  // two lines, L = 4, 0 degrees
    int32_t amount = 2, distance = 6, smear = 3, angle = 0;
    EXPECT_TRUE(c.Img.SmearIt(amount, distance, smear, angle));
    EXPECT_EQ(c.At(1, 4)[0], 160);                    // first stroke only
    EXPECT_EQ(c.At(4, 4)[0], 60);                     // both: the second decides
    EXPECT_EQ(c.At(2, 4)[1], (220 + 20) / 2);         // the first start pixel under the second stroke
    EXPECT_EQ(c.At(7, 4)[2], 100 + (60 - 100) * 128 / 255);
    EXPECT_EQ(c.At(8, 4)[0], 100);                    // mask 0
    EXPECT_EQ(c.At(4, 3)[0], 100);                    // no stroke
    if (bits == 32) {
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(c.At(x, y)[3], before[size_t(y * c.Img.Stride() + x * 4 + 3)]);
    }
  }
}

TEST(SmearIt, AmountZeroAndBelowPaintNothing) {
  for (int32_t amount : {0, -5}) {
    Canvas c(14, 6, 24);
    c.Noise(2);
    const std::vector<uint8_t> before = c.Bytes();
    int32_t distance = 10, smear = 2, angle = 0;
    EXPECT_TRUE(c.Img.SmearIt(amount, distance, smear, angle));
    EXPECT_TRUE(c.Bytes() == before);
    EXPECT_EQ(c.Log.Entries.size(), 2u);
  }
}

// The operation reseeds from the clock after its copy: the generator's state before
// the call does not matter, the frozen second decides.
TEST(SmearIt, RepeatsBitForBitUnderAFrozenClock) {
  auto run = [](uint64_t before, float seconds, int32_t smear) {
    Canvas c(64, 48, 24);
    c.Noise(4);
    platform::Rnd::Seed(before);
    platform::Clock::FreezeSecondsSinceMidnight(seconds);
    int32_t amount = 300, distance = 6, angle = 33;
    c.Img.SmearIt(amount, distance, smear, angle);
    platform::Clock::UnfreezeSecondsSinceMidnight();
    return c.Bytes();
  };
  for (int32_t smear : {0, 1, 2, 3}) {
    EXPECT_TRUE(run(1, 500.25f, smear) == run(99, 500.25f, smear)) << smear;
    EXPECT_FALSE(run(1, 500.25f, smear) == run(1, 8000.5f, smear)) << smear;
  }
}

}  // namespace
