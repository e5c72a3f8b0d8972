// The automatic white balances: luma and blocks, the pictures they must leave alone,
// a cast they remove, the formats and the bytes on one thread and many.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "adjust/white_balance.h"
#include "adjust_test_helpers.h"
#include "image/ops/thread_pool.h"

namespace {

using namespace adjust_test;

// Caption names the operation in failure messages and is also the text the event log must show,
// once with a plus and once with a minus. Run hands back the operation's own bool, which these
// tests expect to be false even where pixels change.
struct Balance {
  const char* Caption;
  std::function<bool(CImage&)> Run;
};

std::vector<Balance> Balances() {
  // The adaptive balance takes its radius by reference and writes to it, so the lambda owns a
  // local that starts at 10 again on every run.
  return {{"自动白平衡", [](CImage& i) { return i.AutoWhiteBalance(); }},
          {"自适应白平衡", [](CImage& i) { int32_t r = 10; return i.AutoNewWhiteBalance(r); }},
          {"严重白平衡错误校正", [](CImage& i) { return i.AutoHighWhiteBalance(); }}};
}

// The mean chroma |Cb| + |Cr| of the pixels whose whiteness is above the threshold.
int32_t CastOf(const CImage& img, int32_t threshold) {
  const int32_t bpp = img.PixelFormat() == PixelFormat32bppARGB ? 4 : 3;
  int64_t cb = 0, cr = 0, n = 0;
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + x * bpp;
      const WhiteBalanceYcc c = WhiteBalanceYccOf(p[2], p[1], p[0]);
      // Whiteness is luma less both chroma sizes, so Y 200, Cb -10, Cr 5 gives 185 and passes a
      // threshold of 180. The sums keep their signs, which lets opposite casts cancel out.
      if (c.Y - std::abs(c.Cb) - std::abs(c.Cr) > threshold) cb += c.Cb, cr += c.Cr, ++n;
    }
  // With no pixel above the threshold the result is 0, the same as for a neutral picture. The
  // tests therefore assert a cast of at least 4 first, or compare with the untouched picture.
  return n == 0 ? 0 : int32_t(std::abs(cb / n) + std::abs(cr / n));
}

// A warm picture: a ramp of light with red above green above blue, and some texture.
uint8_t Warm(int32_t x, int32_t y, int32_t i) {
  // Channel 2 is red, 1 green, 0 blue, and anything else gets 200 as alpha. At x 63, y 2 the light
  // is 255 + 8 = 263, giving red 255 after the clip, green 249 and blue 231.
  const int32_t v = (x * 255 / 63 + (y % 3) * 4);
  const int32_t c = i == 2 ? v : i == 1 ? v * 95 / 100 : i == 0 ? v * 88 / 100 : 200;
  return uint8_t(std::min(255, c));
}

TEST(WhiteBalance, LumaAndBlocks) {
  const WhiteBalanceYcc white = WhiteBalanceYccOf(255, 255, 255);
  EXPECT_EQ(white.Y, 255);
  EXPECT_EQ(white.Cb, 0);
  EXPECT_EQ(white.Cr, 0);
  EXPECT_EQ(WhiteBalanceYccOf(0, 0, 255).Cb, 127);
  EXPECT_EQ(WhiteBalanceYccOf(0, 255, 255).Cr, -127);

  // The side is cut to the shorter edge and part blocks count as whole ones: 25x15 with side 10
  // needs 3 across and 2 down, while side 100 becomes 15 and gives 2 by 1. A side of zero or less
  // yields no blocks at all.
  struct Case { int32_t W, H, Side, WantSide, Across, Down; };
  for (const Case& c : {Case{25, 15, 10, 10, 3, 2}, Case{25, 15, 100, 15, 2, 1}, Case{30, 30, 31, 30, 1, 1},
                        Case{100000, 3, 1, 1, 100000, 3}, Case{40, 40, 0, 0, 0, 0}, Case{40, 40, -5, 0, 0, 0}}) {
    const WhiteBalanceBlocks b = WhiteBalanceBlocksFor(c.W, c.H, c.Side);
    EXPECT_EQ(b.Side, c.WantSide) << c.W << "x" << c.H << " side " << c.Side;
    EXPECT_EQ(b.Across, c.Across) << c.W << "x" << c.H << " side " << c.Side;
    EXPECT_EQ(b.Down, c.Down) << c.W << "x" << c.H << " side " << c.Side;
  }
}

TEST(WhiteBalance, AdaptiveRadiusIsWrittenBack) {
  // On a 25x15 picture a radius above 15 comes back as 15. Zero and negative values come back
  // unchanged, unlike the block helper, which turns -5 into 0.
  for (const auto& [given, want] : std::vector<std::pair<int32_t, int32_t>>{{100, 15}, {16, 15}, {10, 10}, {0, 0}, {-3, -3}}) {
    CImage img;
    ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 25, 15, Warm));
    int32_t r = given;
    EXPECT_FALSE(img.AutoNewWhiteBalance(r));
    EXPECT_EQ(r, want);
  }
}

TEST(WhiteBalance, PicturesWithoutACastStayAsTheyAre) {
  // The grey ramp holds each value from 0 to 255 once, as 15 + 16 * 15 = 255. The last picture is
  // plainly coloured (red 160, green 100, blue 40) but flat, and must be left alone too.
  const std::vector<std::pair<const char*, std::function<uint8_t(int32_t, int32_t, int32_t)>>> pictures = {
      {"uniform grey", [](int32_t, int32_t, int32_t) { return uint8_t(128); }},
      {"black", [](int32_t, int32_t, int32_t) { return uint8_t(0); }},
      {"white", [](int32_t, int32_t, int32_t) { return uint8_t(255); }},
      {"grey ramp", [](int32_t x, int32_t y, int32_t) { return uint8_t(x + 16 * y); }},
      {"one value a channel", [](int32_t, int32_t, int32_t i) { return uint8_t(40 + 60 * i); }},
  };
  for (const Balance& op : Balances())
    for (const auto& [name, byteAt] : pictures) {
      CImage img;
      ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 16, 16, byteAt));
      EventLog log;
      img.AddListener(&log);
      const Snapshot before = Take(img);
      EXPECT_FALSE(op.Run(img));
      EXPECT_EQ(Take(img), before) << op.Caption << " on " << name;
      // The start and end events are due even when no pixel changes.
      EXPECT_EQ(log.Script(), std::string("+") + op.Caption + " -" + op.Caption);
      // The log is declared after the image and so is destroyed first; it has to be detached
      // before that.
      img.RemoveListener(&log);
    }
}

TEST(WhiteBalance, NeutralisingPassesStopOnceTheWhitesAreNeutral) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 64, 30, Warm));
  ASSERT_GE(CastOf(img, 180), 4);
  EXPECT_FALSE(img.AutoWhiteBalance());
  EXPECT_LT(CastOf(img, 180), 4);

  CImage strong;
  ASSERT_TRUE(Make(strong, PixelFormat32bppARGB, 64, 30, Warm));
  const int32_t before = CastOf(strong, 127);
  ASSERT_GE(before, 4);
  EXPECT_FALSE(strong.AutoHighWhiteBalance());
  EXPECT_LT(CastOf(strong, 127), 4);
  // The 200 is what Warm gives for channel 3. A row of 64 four-byte pixels fills 256 bytes, so the
  // block can be walked without regard to row ends.
  for (int32_t i = 0; i < 64 * 30; ++i) ASSERT_EQ(strong.Pointer()[i * 4 + 3], 200) << "alpha untouched";

  CImage adaptive;
  ASSERT_TRUE(Make(adaptive, PixelFormat32bppARGB, 64, 30, Warm));
  int32_t r = 10;
  EXPECT_FALSE(adaptive.AutoNewWhiteBalance(r));
  // The operation works in place, so the starting picture is built again for comparison. Only a
  // smaller cast is asked of the adaptive balance, not one below 4.
  CImage original;
  ASSERT_TRUE(Make(original, PixelFormat32bppARGB, 64, 30, Warm));
  EXPECT_LT(CastOf(adaptive, 100), CastOf(original, 100));
  for (int32_t i = 0; i < 64 * 30; ++i) ASSERT_EQ(adaptive.Pointer()[i * 4 + 3], 200) << "alpha untouched";
}

TEST(WhiteBalance, OtherFormatsStayAsTheyAre) {
  for (const Balance& op : Balances())
    for (int32_t format : {PixelFormat8bppGray, PixelFormat8bppIndexed, PixelFormat16bppRGB565, PixelFormat4bppIndexed}) {
      CImage img;
      ASSERT_TRUE(Make(img, format, 9, 5, [](int32_t x, int32_t y, int32_t) { return uint8_t(x * 25 + y); }));
      EventLog log;
      img.AddListener(&log);
      const Snapshot before = Take(img);
      EXPECT_FALSE(op.Run(img));
      EXPECT_EQ(Take(img), before) << op.Caption << " " << std::hex << format;
      EXPECT_EQ(log.Script(), std::string("+") + op.Caption + " -" + op.Caption);
      img.RemoveListener(&log);
    }
}

TEST(WhiteBalance, TinyPicturesAndOneThreadOrMany) {
  for (const Balance& op : Balances())
    for (int32_t side : {1, 2}) {
      CImage img;
      ASSERT_TRUE(Make(img, PixelFormat24bppRGB, side, side, [](int32_t x, int32_t, int32_t i) { return uint8_t(250 - 30 * i - x); }));
      EXPECT_FALSE(op.Run(img)) << op.Caption;
    }
  const auto run = [](const Balance& op, int32_t threads) {
    // The thread count is shared by the whole process, so 0 is put back before returning;
    // otherwise later tests would stay on one thread.
    ThreadPool::SetThreadCount(threads);
    CImage img;
    // Blue keeps the full ramp, green 80 % and red 60 %, plus a little texture: at x 1, y 1 they
    // are 5, 4 and 3.
    EXPECT_TRUE(Make(img, PixelFormat24bppRGB, 257, 601, [](int32_t x, int32_t y, int32_t i) {
      return uint8_t(std::min(255, (x + y * 3) % 256 * (10 - i * 2) / 10 + (x * y) % 7));
    }));
    op.Run(img);
    ThreadPool::SetThreadCount(0);
    return Take(img);
  };
  for (const Balance& op : Balances()) EXPECT_EQ(run(op, 1), run(op, 0)) << op.Caption;
}

}  // namespace
