#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "image/ops/thread_pool.h"
#include "image/utility_plane_blur.h"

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

TEST(UtilityPlaneBlur, MatchesTheDirectTriangularFilter) {
  // Radii below, at and far beyond the plane's sides; the last takes the wide sums.
  const struct { int width, height, stride, radius; } cases[] = {
      {17, 13, 20, 1}, {17, 13, 20, 3}, {9, 31, 12, 8},  {9, 31, 12, 30},
      {5, 4, 8, 12},   {40, 1, 40, 4},  {1, 25, 4, 6},   {7, 5, 8, 3000},
      // Wider than one strip of columns, with a part strip at the end; run on several threads.
      {600, 37, 604, 5}, {513, 9, 520, 40},
      // Row middles of whole and part runs of eight steps; the largest radius of 32-bit sums.
      {203, 3, 203, 1}, {90, 4, 96, 17}, {6000, 2, 6000, 2900},
  };
  ThreadPool::SetThreadCount(4);
  for (const auto& c : cases) {
    std::vector<uint8_t> plane = RandomPlane(size_t(c.stride * c.height), uint32_t(c.width * 131 + c.radius));
    // Near the top of the byte range for the widest case, so its totals come close to 2^31.
    if (c.radius > 1000 && c.width > 2 * c.radius) std::for_each(plane.begin(), plane.end(), [](uint8_t& v) { v |= 0xF0; });
    const std::vector<uint8_t> expect = Reference(plane, c.stride, c.width, c.height, c.radius);
    Utility::BlurGrayPlane(plane, c.stride, c.width, c.height, c.radius);
    // Padding bytes past the width are untouched as well.
    EXPECT_EQ(plane, expect) << c.width << "x" << c.height << " radius " << c.radius;
  }
  ThreadPool::SetThreadCount(0);
}

TEST(UtilityPlaneBlur, RadiusZeroAndConstantPlanesStay) {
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

TEST(UtilityPlaneBlur, BadDimensionsLeaveThePlane) {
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
  }
}

}  // namespace
