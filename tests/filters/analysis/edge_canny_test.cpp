#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "base/simd.h"
#include "filters/analysis/canny_reference.h"
#include "filters/analysis/edge_test_support.h"
#include "filters/blur/tent_plane_blur.h"
#include "filters/edge_frame.h"
#include "image/ops/thread_pool.h"
#include "platform/dib_section.h"
#include "support/address_limit.h"

namespace {

using edgetest::Events;
using edgetest::Grey;
using edgetest::Fixture;
using edgetest::Picture;

// Pixels set to 255, as (x, y); everything else must be 0.
std::vector<std::pair<int32_t, int32_t>> Edges(const Picture& p) {
  std::vector<std::pair<int32_t, int32_t>> e;
  for (int32_t y = 0; y < p.Img->Height(); ++y)
    for (int32_t x = 0; x < p.Img->Width(); ++x) {
      const int v = p.Get(x, y);
      EXPECT_TRUE(v == 0 || v == 255) << x << "," << y << " " << v;
      if (v == 255) e.push_back({x, y});
    }
  return e;
}

TEST(EdgeCanny, SmoothingMatchesNumpyTriangleConvolution) {
  const std::vector<uint8_t> in = Fixture("smooth_in");
  constexpr int32_t w = 19, h = 23;
  for (int32_t r : {0, 1, 2, 5, 30}) {
    std::vector<uint8_t> pixels(size_t(h) * 20), buffer(size_t(h) * 20);
    for (int32_t y = 0; y < h; ++y) std::memcpy(&pixels[size_t(y) * 20], &in[size_t(y) * w], w);
    Utility::BlurGrayPlane(pixels, 20, w, h, r, buffer);
    const std::vector<uint8_t> expected = Fixture("smooth_r" + std::to_string(r));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        ASSERT_EQ(pixels[size_t(y) * 20 + x], expected[size_t(y) * w + x]) << "radius " << r << " at " << x << "," << y;
  }
  // The worked row of a step at radius 2.
  std::vector<uint8_t> row = {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255}, buffer(12);
  Utility::BlurGrayPlane(row, 12, 12, 1, 2, buffer);
  EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 0, 0, 28, 85, 170, 226, 255, 255, 255, 255}));
}

// The banded tracer against the first one, on pictures of many sizes and kinds, at each
// radius and threshold the dialog offers and beyond, with a selection it must ignore,
// on one thread and eight, at every lane level.
TEST(EdgeCanny, EqualsTheFirstTracerOnRandomPictures) {
  std::mt19937 rnd(102);
  auto pick = [&](int32_t lo, int32_t hi) { return int32_t(lo + int32_t(rnd() % uint32_t(hi - lo + 1))); };
  const int32_t radii[] = {0, 1, 2, 3, 4, 7, 12, 20, 50, -1};
  for (int32_t c = 0; c < 160; ++c) {
    // Large pictures; wide ones whose trace runs in many bands of a few rows.
    const bool large = c % 20 == 0, wide = c % 20 == 7;
    const int32_t w = large ? pick(200, 420) : (wide ? pick(2100, 4200) : pick(1, 90));
    const int32_t h = large ? pick(150, 330) : (wide ? pick(40, 120) : pick(1, 70));
    const int32_t kind = c % 4, radius = radii[c % 10] >= 0 ? radii[c % 10] : pick(0, 60);
    const int32_t high = c % 7 == 0 ? (c % 2 ? 0 : 100) : pick(1, 100), low = c % 5 == 0 ? (c % 2 ? 0 : 100) : pick(1, 100);
    std::vector<int> levels(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const int noise = int(rnd() % 256);
        int v = noise;  // kind 0: noise
        if (kind == 1) v = (x * 255 / std::max(w - 1, 1) + y * 3 + noise % 9) % 256;  // ramps
        if (kind == 2) v = ((x / 9 + y / 7) % 2 ? 200 : 40) + noise % 5;              // blocks
        if (kind == 3) v = int(127 + 120 * std::sin(x * 0.21 + y * 0.13)) + noise % 3;  // waves
        levels[size_t(y) * size_t(w) + size_t(x)] = std::clamp(v, 0, 255);
      }
    const auto value = [&](int32_t x, int32_t y) { return levels[size_t(y) * size_t(w) + size_t(x)]; };
    Picture expected = Grey(w, h, value);
    cannyref::Canny(expected.Img->Pointer(), w, h, expected.Img->Stride(), radius, high, low);
    for (const Simd::Level level : {Simd::kPlain, Simd::kAvx2, Simd::kAvx512Vbmi})
      for (int32_t threads : {1, 8}) {
        const Simd::ScopedCap cap(level);
        ThreadPool::SetThreadCount(threads);
        Picture p = Grey(w, h, value);
        if (c % 3 == 1) p.Select(0, 0, w / 2, h / 2, 90);
        ASSERT_TRUE(p.Img->EdgeCanny(radius, high, low));
        ThreadPool::SetThreadCount(0);
        ASSERT_EQ(p.Bytes(), expected.Bytes()) << "case " << c << ": " << w << "x" << h << " kind " << kind << " radius "
                                               << radius << " " << high << "/" << low << " level " << int(level)
                                               << " threads " << threads;
      }
  }
}

// The magnitudes are rounded square roots of sums of two squares up to 2 x 255^2.
TEST(EdgeCanny, RoundedSquareRootsUpToTwiceTheLargestSquare) {
  for (int32_t n = 0; n <= 2 * 255 * 255; ++n)
    ASSERT_EQ(RoundedSqrtOf(n), int32_t(std::lround(std::sqrt(double(n))))) << n;
}

TEST(EdgeCanny, WorkedExamples) {
  Picture columns = Grey(12, 8, [](int32_t x, int32_t) { return x <= 5 ? 0 : 255; });
  Events ev;
  columns.Img->AddListener(&ev);
  EXPECT_TRUE(columns.Img->EdgeCanny(2, 80, 40));
  std::vector<std::pair<int32_t, int32_t>> expected;
  for (int32_t y = 1; y <= 6; ++y) expected.push_back({5, y});
  EXPECT_EQ(Edges(columns), expected);
  ASSERT_EQ(ev.entries.size(), 2u);
  EXPECT_EQ(ev.entries[1].name, "Canny算子");
  EXPECT_EQ(ev.entries[1].info, "");

  Picture rows = Grey(12, 8, [](int32_t, int32_t y) { return y <= 3 ? 0 : 255; });
  EXPECT_TRUE(rows.Img->EdgeCanny(1, 80, 40));
  expected.clear();
  for (int32_t x = 1; x <= 10; ++x) expected.push_back({x, 4});
  EXPECT_EQ(Edges(rows), expected);
}

TEST(EdgeCanny, FlatNarrowAndExtremeArguments) {
  for (const auto& [w, h] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 9}, {9, 2}, {12, 8}}) {
    Picture p = Grey(w, h, [](int32_t x, int32_t y) { return (x * 53 + y * 91) % 256; });
    if (w == 12) p.Fill(140);
    ASSERT_TRUE(p.Img->EdgeCanny(2, 80, 40));
    EXPECT_TRUE(Edges(p).empty()) << w << "x" << h;
  }
  std::mt19937 rnd(3);
  std::vector<int> noise(40 * 30);
  for (int& v : noise) v = int(rnd() % 256);
  for (int32_t radius : {0, 1, 20, -3})
    for (int32_t high : {0, 1, 100})
      for (int32_t low : {0, 100}) {
        Picture p = Grey(40, 30, [&](int32_t x, int32_t y) { return noise[size_t(y * 40 + x)]; });
        ASSERT_TRUE(p.Img->EdgeCanny(radius, high, low));
        const auto edges = Edges(p);
        // The strongest candidate always reaches the high threshold.
        if (radius != 20) {
          EXPECT_FALSE(edges.empty()) << radius << " " << high << " " << low;
        }
        for (const auto& [x, y] : edges) EXPECT_TRUE(x > 0 && y > 0 && x < 39 && y < 29);
      }
}

TEST(EdgeCanny, TheSelectionOnlyHasToBeThere) {
  Picture whole = Grey(12, 8, [](int32_t x, int32_t) { return x <= 5 ? 0 : 255; });
  Picture part = Grey(12, 8, [](int32_t x, int32_t) { return x <= 5 ? 0 : 255; });
  part.Select(0, 0, 1, 1, 30);
  ASSERT_TRUE(whole.Img->EdgeCanny(2, 80, 40));
  ASSERT_TRUE(part.Img->EdgeCanny(2, 80, 40));
  EXPECT_EQ(whole.Bytes(), part.Bytes());

  test::MessageBoxes().Clear();
  part.Select(0, 0, 0, 0, 0);
  Events ev;
  part.Img->AddListener(&ev);
  EXPECT_FALSE(part.Img->EdgeCanny(2, 80, 40));
  EXPECT_TRUE(ev.entries.empty());
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"Canny算子\"\"命令,因为所选区域是空的.");
}

// A 4096 x 4096 picture (16 MB) whose working memory (about 100 MB, one block larger than
// what the allocator keeps in reserve for threads) cannot be had with 1 MB of address
// space to spare.
TEST(EdgeCanny, TooLittleMemoryIsRefusedBeforeTheStart) {
  if (!test::AddressLimitAvailable()) GTEST_SKIP() << "no address limit under the sanitizers";
  Picture p(4096, 4096, 8);
  for (int32_t y = 0; y < 4096; ++y) std::memset(p.At(2048, y), 255, 2048);
  const std::vector<uint8_t> before = p.Bytes();
  Events ev;
  p.Img->AddListener(&ev);
  test::MessageBoxes().Clear();
  platform::ReleaseCachedPixelBlocks();  // no block kept from other work may serve
  bool done = true;
  ASSERT_TRUE(test::WithAddressLimit(1 << 20, [&] { done = p.Img->EdgeCanny(2, 80, 40); }))
      << "the address space could not be limited";
  EXPECT_FALSE(done);
  EXPECT_TRUE(ev.entries.empty());
  EXPECT_EQ(p.Bytes(), before);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"Canny算子\"\"命令,因为内存不足.");
  // With the memory there, the step is traced down its last dark column.
  EXPECT_TRUE(p.Img->EdgeCanny(2, 80, 40));
  for (const int32_t y : {1, 2000, 4094}) EXPECT_EQ(p.Get(2047, y), 255) << y;
  EXPECT_EQ(p.Get(2048, 2000), 0);
}

TEST(EdgeCanny, ImagesWiderThanSixteenBitCoordinates) {
  // The same step near column 35000 of a wide image and near column 20 of a narrow
  // one: the trace must reach the same pixels.
  constexpr int32_t wide = 40000, shift = 35000 - 20;
  Picture narrow = Grey(40, 5, [](int32_t x, int32_t) { return x < 20 ? 0 : 255; });
  Picture big = Grey(wide, 5, [](int32_t x, int32_t) { return x < 35000 ? 0 : 255; });
  ASSERT_TRUE(narrow.Img->EdgeCanny(2, 80, 40));
  ASSERT_TRUE(big.Img->EdgeCanny(2, 80, 40));
  auto expected = Edges(narrow);
  ASSERT_FALSE(expected.empty());
  for (auto& e : expected) e.first += shift;
  EXPECT_EQ(Edges(big), expected);
}

}  // namespace
