#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "base/simd.h"
#include "image/ops/thread_pool.h"
#include "filters/blur/tent_plane_blur.h"

namespace {

// The triangular filter written out directly: every weight of every pixel summed,
// columns first into a temporary plane, then rows.
std::vector<uint8_t> Reference(const std::vector<uint8_t>& plane, int stride, int width, int height, int r) {
  const int64_t s = int64_t(r + 1) * (r + 1);
  auto weight = [&](int k) { return int64_t(r + 1 - std::abs(k)); };
  std::vector<uint8_t> temp(plane.size()), out = plane;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int64_t total = 0;
      for (int k = -r; k <= r; ++k) total += weight(k) * plane[size_t(std::clamp(y + k, 0, height - 1) * stride + x)];
      temp[size_t(y * stride + x)] = uint8_t(total / s);
    }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int64_t total = 0;
      for (int k = -r; k <= r; ++k) total += weight(k) * temp[size_t(y * stride + std::clamp(x + k, 0, width - 1))];
      out[size_t(y * stride + x)] = uint8_t(total / s);
    }
  return out;
}

std::vector<uint8_t> RandomPlane(size_t size, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<uint8_t> p(size);
  for (uint8_t& v : p) v = uint8_t(gen());
  return p;
}

TEST(TentPlaneBlur, MatchesTheDirectTriangularFilter) {
  // Radii below, at and far beyond the plane's sides; the last takes the wide sums.
  const struct { int width, height, stride, radius; } cases[] = {
      {17, 13, 20, 1}, {17, 13, 20, 3}, {9, 31, 12, 8},  {9, 31, 12, 30},
      {5, 4, 8, 12},   {40, 1, 40, 4},  {1, 25, 4, 6},   {7, 5, 8, 3000},
      // Wider than one strip of columns, with a part strip at the end; run on several threads.
      {600, 37, 604, 5}, {513, 9, 520, 40},
      // Row middles of whole and part runs of eight steps; the largest radius of 32-bit sums.
      {203, 3, 203, 1}, {90, 4, 96, 17}, {6000, 2, 6000, 2900},
      // Tall enough for bands of row walks, the last band a part one.
      {37, 201, 40, 3}, {300, 161, 304, 17}, {21, 430, 24, 50}, {5, 40, 5, 1}, {70, 90, 72, 1},
  };
  ThreadPool::SetThreadCount(4);
  for (const bool lanes : {true, false}) {
    const Simd::ScopedCap cap(lanes ? Simd::kAvx512Vbmi : Simd::kPlain);
    for (const auto& c : cases) {
      std::vector<uint8_t> plane = RandomPlane(size_t(c.stride * c.height), uint32_t(c.width * 131 + c.radius));
      // Near the top of the byte range for the widest case, so its totals come close to 2^31.
      if (c.radius > 1000 && c.width > 2 * c.radius) std::for_each(plane.begin(), plane.end(), [](uint8_t& v) { v |= 0xF0; });
      const std::vector<uint8_t> expect = Reference(plane, c.stride, c.width, c.height, c.radius);
      Utility::BlurGrayPlane(plane, c.stride, c.width, c.height, c.radius);
      // Padding bytes past the width are untouched as well.
      EXPECT_EQ(plane, expect) << c.width << "x" << c.height << " radius " << c.radius << " lanes " << lanes;
    }
  }
  ThreadPool::SetThreadCount(0);
}

TEST(TentPlaneBlur, SourceToTargetLeavesTheSourceAndThePadding) {
  ThreadPool::SetThreadCount(3);
  for (const int radius : {0, 2, 9, 70}) {
    const std::vector<uint8_t> source = RandomPlane(size_t(44 * 150), uint32_t(radius + 5));
    std::vector<uint8_t> target = RandomPlane(source.size(), 99), expect = Reference(source, 44, 41, 150, radius);
    // The reference starts from the source; the target's padding is its own.
    for (size_t i = 41; i < target.size(); i += 44) std::copy_n(target.begin() + long(i), 3, expect.begin() + long(i));
    Utility::BlurGrayPlane(source, target, 44, 41, 150, radius);
    EXPECT_EQ(target, expect) << "radius " << radius;
    EXPECT_EQ(source, RandomPlane(source.size(), uint32_t(radius + 5)));
  }
  ThreadPool::SetThreadCount(0);
}

TEST(TentPlaneBlur, RowsFromAnyFirstRow) {
  // Radii inside, at and beyond the plane's height, so the first sums take repeats of
  // the top row, of the bottom row or of both.
  const struct { int width, height, stride, radius; } cases[] = {
      {19, 12, 19, 0}, {19, 12, 19, 1}, {11, 9, 16, 4}, {13, 6, 13, 5}, {9, 7, 9, 40}, {24, 1, 24, 3}, {3, 30, 8, 12},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> plane = RandomPlane(size_t(c.stride * c.height), uint32_t(c.height * 7 + c.radius));
    const std::vector<uint8_t> expect = Reference(plane, c.stride, c.width, c.height, c.radius);
    for (int first = 0; first < c.height; ++first) {
      Utility::PlaneBlurRows rows(plane.data(), c.stride, c.width, c.height, c.radius, first);
      std::vector<uint8_t> row(size_t(c.width));
      for (int y = first; y < c.height; ++y) {
        rows.Next(row.data());
        ASSERT_TRUE(std::equal(row.begin(), row.end(), expect.begin() + long(y * c.stride)))
            << c.width << "x" << c.height << " radius " << c.radius << " from row " << first << ", row " << y;
      }
    }
  }
}

TEST(TentPlaneBlur, RadiusZeroAndConstantPlanesStay) {
  std::vector<uint8_t> plane = RandomPlane(60, 7);
  const std::vector<uint8_t> before = plane;
  Utility::BlurGrayPlane(plane, 10, 10, 6, 0);
  EXPECT_EQ(plane, before);

  for (const int radius : {1, 5, 100, 1000000, 2000000000}) {
    std::vector<uint8_t> flat(12 * 9, 201);
    Utility::BlurGrayPlane(flat, 12, 12, 9, radius);
    EXPECT_EQ(std::count(flat.begin(), flat.end(), 201), 12 * 9) << "radius " << radius;
  }
}

TEST(TentPlaneBlur, BadDimensionsLeaveThePlane) {
  std::vector<uint8_t> plane = RandomPlane(40, 3);
  const std::vector<uint8_t> before = plane;
  const struct { int stride, width, height, radius; } cases[] = {
      {8, 8, 6, 2},   // needs 48 bytes, has 40
      {4, 8, 5, 2},   // stride below the width
      {8, 0, 5, 2}, {8, 8, 0, 2}, {8, 8, 5, -1},
  };
  for (const auto& c : cases) {
    Utility::BlurGrayPlane(plane, c.stride, c.width, c.height, c.radius);
    EXPECT_EQ(plane, before);
    // From one plane into another: neither changes.
    std::vector<uint8_t> target(64, 7);
    Utility::BlurGrayPlane(plane, target, c.stride, c.width, c.height, c.radius);
    EXPECT_EQ(target, std::vector<uint8_t>(64, 7));
  }
  // A target smaller than the source's dimensions.
  std::vector<uint8_t> small(30, 7);
  Utility::BlurGrayPlane(plane, small, 8, 8, 5, 2);
  EXPECT_EQ(small, std::vector<uint8_t>(30, 7));
}

}  // namespace
