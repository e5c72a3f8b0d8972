// The lanes of the turn against its written arithmetic, at the positions where a
// slip shows: on and just beside -1, 0 and the far edges, fractions that are halves
// of a 1024th, a fraction that rounds up to a whole pixel, and positions far outside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/simd.h"
#include "image/geometry/turn_lanes.h"

namespace {

constexpr int32_t kW = 5, kH = 4;

// One pixel of the written arithmetic: floor, fractions rounded half to even, the four
// framed pixels; outside, the back colour.
void Written(const std::vector<uint8_t>& framed, int64_t stride, int b, const uint8_t* back, double x, double y,
             uint8_t* out) {
  if (!(x >= -1.0 && x < kW && y >= -1.0 && y < kH)) {
    for (int k = 0; k < b; ++k) out[k] = back[k];
    return;
  }
  const double ix = std::floor(x), iy = std::floor(y);
  const int32_t fx = int32_t(std::nearbyint((x - ix) * 1024.0)), fy = int32_t(std::nearbyint((y - iy) * 1024.0));
  const uint8_t* p = framed.data() + (int64_t(iy) + 1) * stride + (int64_t(ix) + 1) * b;
  for (int k = 0; k < b; ++k) {
    const int32_t top = p[k + b] * fx + p[k] * (1024 - fx);
    const int32_t under = p[stride + k + b] * fx + p[stride + k] * (1024 - fx);
    out[k] = uint8_t((top * (1024 - fy) + under * fy) >> 20);
  }
}

TEST(TurnLanes, EdgePositionsGiveTheWrittenArithmetic) {
  const TurnLanes::Forms lanes = TurnLanes::FormsAt(Simd::Active());
  if (!lanes.SampleRun) GTEST_SKIP() << "no 512-bit lanes here";
  const double below = std::nextafter(-1.0, -2.0), justNeg = -std::numeric_limits<double>::denorm_min();
  const double coords[] = {below, -1.0, std::nextafter(-1.0, 0.0), -0.5, -1e-12, justNeg, -0.0, 0.0,
                           0.5 / 1024, 1.5 / 1024, 2.5 / 1024, 1.0 - 1e-12, 2.25, kH - 1.0, kH - 0.5,
                           std::nextafter(double(kH), 0.0), double(kH), kW - 1.0, std::nextafter(double(kW), 0.0),
                           double(kW), kW + 0.25, 1e9, -1e9, 1e300};
  std::vector<double> xs, ys;
  for (double y : coords)
    for (double x : coords) {
      xs.push_back(x);
      ys.push_back(y);
    }
  uint32_t seed = 3;
  for (int b : {1, 3, 4}) {
    const int64_t stride = ((int64_t(kW + 2) * b + 3) / 4) * 4;
    // The frame and a spare row below it, all of made-up bytes.
    std::vector<uint8_t> framed(size_t(stride) * (kH + 3));
    for (uint8_t& v : framed) v = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    const uint8_t back[4] = {11, 222, 33, 0};
    std::vector<uint8_t> want(xs.size() * size_t(b));
    for (size_t i = 0; i < xs.size(); ++i) Written(framed, stride, b, back, xs[i], ys[i], want.data() + i * size_t(b));
    // Runs of every length up to two groups of eight, from every start, so each position
    // takes every lane and the ends of runs fall everywhere.
    for (int32_t n = 1; n <= 17; ++n)
      for (size_t start = 0; start + size_t(n) <= xs.size(); start += size_t(n)) {
        std::vector<uint8_t> got(size_t(n) * size_t(b) + 16, 0x5A);
        lanes.SampleRun(b, framed.data(), stride, kW, kH, back, xs.data() + start, ys.data() + start, n, got.data());
        for (int32_t i = 0; i < n; ++i)
          for (int k = 0; k < b; ++k)
            ASSERT_EQ(got[size_t(i) * b + k], want[(start + size_t(i)) * b + k])
                << b << " bytes, x " << xs[start + i] << " y " << ys[start + i] << " byte " << k;
        // Nothing past the run is written.
        for (size_t j = size_t(n) * b; j < got.size(); ++j) ASSERT_EQ(got[j], 0x5A) << b << " bytes, run of " << n;
      }
  }
}

}  // namespace
