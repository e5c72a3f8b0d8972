// The 3 x 3 median's wide forms: the row kernel against its plain form over the sweep,
// and the whole filter at every level against windows sorted in the test, on seeded
// pictures of many sizes under masks of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "base/simd.h"
#include "filters/filter_lane_sweep.h"
#include "filters/noise/median_lanes.h"
#include "filters/stylize_fixture.h"
#include "image/ops/thread_pool.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;
using stylizetest::Before;
using stylizetest::Canvas;

TEST(MedianLanes, RowKernelSweep) {
  for (int32_t bpp : {1, 3, 4}) {
    SCOPED_TRACE(bpp);
    // The kernel reads a pixel beyond each end of its output, on the rows round it.
    const Shape shape{bpp, bpp, 3, {32 / bpp + 2, 64 / bpp + 2, 96 / bpp + 2}};
    filtersweep::SweepUpTo(Simd::kAvx512Vbmi, shape, [&](const uint8_t* in, uint8_t* out, const Rows& r) {
      if (r.width > 2) {
        const uint8_t* here = in + r.inStride + bpp;
        medianlanes::MedianFormsAt(Simd::Active())
            .MedianOfNine(here - r.inStride, here, here + r.inStride, int64_t(r.width - 2) * bpp, bpp, out);
      }
      return std::vector<int64_t>{};
    });
  }
}

// The rank-u value (1-based) of channel k over the clipped 3 x 3 window of (x, y).
int32_t RankedValue(const Before& old, int32_t x, int32_t y, int32_t k, int32_t pct) {
  std::vector<int32_t> v;
  for (int32_t yy = y - 1; yy <= y + 1; ++yy)
    for (int32_t xx = x - 1; xx <= x + 1; ++xx)
      if (old.Inside(xx, yy)) v.push_back(old.At(xx, yy, k));
  std::sort(v.begin(), v.end());
  const int32_t u = std::max<int32_t>(1, int32_t(std::ceil(double(v.size()) * pct / 100.0)));
  return v[size_t(u - 1)];
}

// Seeded pictures from one pixel to rows of several 512-bit steps, under no mask, a
// hard rectangle, a soft ramp or mask bytes at random, at the median and other ranks.
TEST(MedianLanes, EveryLevelGivesTheSortedWindowsRank) {
  std::mt19937 rnd(20261217);
  for (int32_t run = 0; run < 48; ++run) {
    const int32_t w = 1 + int32_t(rnd() % (run < 8 ? 8 : 300)), h = 1 + int32_t(rnd() % 6);
    const int32_t bits = stylizetest::kBits[run % 3];
    const int32_t pct = run % 4 == 3 ? 1 + int32_t(rnd() % 100) : 50;
    const int32_t kind = int32_t(rnd() % 4), x0 = int32_t(rnd() % uint32_t(w)), x1 = x0 + int32_t(rnd() % uint32_t(w));
    const uint32_t seed = rnd();
    auto mask = [&](int32_t x, int32_t y) {
      if (kind == 0) return 255;
      if (kind == 1) return x >= x0 && x <= x1 && y > 0 ? 255 : 0;
      if (kind == 2) return x >= x0 && x <= x1 ? std::min(255, 20 + 9 * (x - x0) + 40 * y) : 0;
      return int32_t((uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u ^ seed) >> 24);
    };
    for (const Simd::Level level : Simd::kEveryLevel) {
      const Simd::ScopedCap cap(level);
      if (Simd::Active() != level) continue;
      SCOPED_TRACE(testing::Message() << w << " x " << h << ", " << bits << " bits, " << pct << " %, mask " << kind
                                      << ", level " << int(level));
      Canvas c(w, h, bits);
      c.Noise(seed);
      if (kind != 0) c.Select(mask);
      const Before old(c);
      // A mask that selects nothing is refused and leaves every pixel, as the check expects.
      c.Img.Median(1, pct);
      stylizetest::ExpectResult(
          c, old, std::min(c.Bpp(), 3),
          [&](int32_t x, int32_t y, int32_t k) { return RankedValue(old, x, y, k, pct); }, mask, "median");
    }
  }
}

// The whole picture selected: bands of rows written in place, each taking the rows beside
// it from copies. Heights round the band sizes, on several thread counts, at the median
// and at another rank.
TEST(MedianLanes, WholePicturesInBandsOnAnyThreadCount) {
  std::mt19937 rnd(20261218);
  for (const int32_t h : {1, 2, 3, 31, 32, 33, 64, 65, 97, 200})
    for (const int32_t threads : {1, 2, 3, 5}) {
      const int32_t w = 1 + int32_t(rnd() % 90), bits = stylizetest::kBits[size_t(h + threads) % 3];
      const int32_t pct = threads == 3 ? 30 : 50;
      SCOPED_TRACE(testing::Message() << w << " x " << h << ", " << bits << " bits, " << pct << " %, " << threads
                                      << " threads");
      ThreadPool::SetThreadCount(threads);
      Canvas c(w, h, bits);
      c.Noise(rnd());
      const Before old(c);
      EXPECT_TRUE(c.Img.Median(1, pct));
      ThreadPool::SetThreadCount(0);
      stylizetest::ExpectResult(
          c, old, std::min(c.Bpp(), 3), [&](int32_t x, int32_t y, int32_t k) { return RankedValue(old, x, y, k, pct); },
          [](int32_t, int32_t) { return 255; }, "median");
    }
}

}  // namespace
