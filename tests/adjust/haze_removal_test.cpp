// Haze removal: the restored tones of small pictures, the pictures it must leave alone,
// and the bytes on one thread and many.
#include <gtest/gtest.h>

#include <vector>

#include "adjust_test_helpers.h"
#include "image/ops/thread_pool.h"

namespace {

using namespace adjust_test;

// Blue, green, red of each pixel of a one-row picture.
using Row = std::vector<std::array<int, 3>>;

Row HazeRow(const Row& in, int32_t radius, int32_t format = PixelFormat24bppRGB) {
  CImage img;
  const int32_t bpp = format == PixelFormat32bppARGB ? 4 : 3;
  EXPECT_TRUE(Make(img, format, int32_t(in.size()), 1, [&](int32_t x, int32_t, int32_t i) {
    return uint8_t(i == 3 ? 77 : in[size_t(x)][size_t(i)]);
  }));
  EXPECT_FALSE(img.HazeRemoveal(radius)) << "always False";
  Row out;
  for (size_t x = 0; x < in.size(); ++x) {
    const uint8_t* p = img.Pointer() + x * size_t(bpp);
    out.push_back({p[0], p[1], p[2]});
    if (bpp == 4) {
      EXPECT_EQ(p[3], 77) << "alpha untouched";
    }
  }
  return out;
}

TEST(HazeRemoveal, RestoredTones) {
  for (int32_t format : {PixelFormat24bppRGB, PixelFormat32bppARGB}) {
    // Radius 0: the darkest channels 100 and 50, so the light level is 100. The first
    // pixel (t = 35) becomes (100c - 6500) \ 35, the second (t = 68) (100c - 3200) \ 68.
    EXPECT_EQ(HazeRow({{100, 150, 200}, {50, 60, 70}}, 0, format), (Row{{100, 242, 255}, {26, 41, 55}}));
    // A pixel without haze (a channel at 0) keeps its value.
    EXPECT_EQ(HazeRow({{0, 120, 200}, {100, 150, 200}}, 0, format), (Row{{0, 120, 200}, {100, 242, 255}}));
    // A radius far beyond the picture repeats the edge pixels: the means are
    // (101 x 100 + 100 x 50) \ 201 = 75 and (100 x 100 + 101 x 50) \ 201 = 74.
    EXPECT_EQ(HazeRow({{100, 150, 200}, {50, 60, 70}}, 100, format), (Row{{146, 255, 255}, {5, 33, 61}}));
  }
}

TEST(HazeRemoveal, UniformGreysStayAsTheyAre) {
  for (int v : {1, 50, 128, 255})
    for (int32_t radius : {-4, 0, 3, 20, INT32_MAX}) {
      const Row in(5, {v, v, v});
      EXPECT_EQ(HazeRow(in, radius), in) << v << " radius " << radius;
    }
}

TEST(HazeRemoveal, PicturesWithoutLightAndOtherFormatsStayAsTheyAre) {
  // Black, and fully saturated (every pixel has a channel at 0): the light level is 0.
  EXPECT_EQ(HazeRow({{0, 0, 0}, {0, 0, 0}}, 2), (Row{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(HazeRow({{0, 255, 40}, {200, 0, 90}, {9, 9, 0}}, 0), (Row{{0, 255, 40}, {200, 0, 90}, {9, 9, 0}}));
  for (int32_t format : {PixelFormat8bppGray, PixelFormat8bppIndexed, PixelFormat16bppRGB565, PixelFormat1bppIndexed}) {
    CImage img;
    ASSERT_TRUE(Make(img, format, 7, 3, [](int32_t x, int32_t y, int32_t) { return uint8_t(100 + x * 9 + y); }));
    EventLog log;
    img.AddListener(&log);
    const Snapshot before = Take(img);
    EXPECT_FALSE(img.HazeRemoveal(20));
    EXPECT_EQ(Take(img), before) << std::hex << format;
    EXPECT_EQ(log.Script(), "+一键去雾 -一键去雾");
    img.RemoveListener(&log);
  }
}

TEST(HazeRemoveal, SelectionIsIgnored) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 4, 1, [](int32_t x, int32_t, int32_t i) { return uint8_t(x < 2 ? 100 + 50 * i : 50 + 10 * i); }));
  Selected sel(img);
  sel.Select(img, 0, 0, 0, 0);
  EventLog log;
  img.AddListener(&log);
  EXPECT_FALSE(img.HazeRemoveal(0));
  EXPECT_EQ(img.Pointer()[10], 41) << "an unselected pixel changes too";
  EXPECT_EQ(log.Script(), "+一键去雾 -一键去雾");
  img.RemoveListener(&log);
}

TEST(HazeRemoveal, SameBytesOnOneThreadAndMany) {
  const auto run = [](int32_t threads) {
    ThreadPool::SetThreadCount(threads);
    CImage img;
    EXPECT_TRUE(Make(img, PixelFormat32bppARGB, 403, 611, [](int32_t x, int32_t y, int32_t i) { return uint8_t((x * 5 + y * y / 9 + i * 60) & 255); }));
    EXPECT_FALSE(img.HazeRemoveal(12));
    ThreadPool::SetThreadCount(0);
    return Take(img);
  };
  EXPECT_EQ(run(1), run(0));
}

}  // namespace
