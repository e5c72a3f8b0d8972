// Window ranks counted lane by lane: the kernels' wide forms against the plain ones over
// the sweep, and the rank filters that use them (median, noise reduction, outline) at
// every level against the plain level, whose sliding histograms the other tests check
// against windows sorted in the test.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/simd.h"
#include "filters/filter_lane_sweep.h"
#include "filters/stylize_fixture.h"
#include "filters/window_rank.h"
#include "image/ops/thread_pool.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;

// Radius 2 over three to five rows (windows clipped at the top or bottom have fewer),
// ranks from below 0 to past the samples; the three kernels' bytes go to the first three
// output rows.
TEST(WindowRankLanes, KernelsSweep) {
  constexpr int32_t r = 2;
  for (int32_t bpp : {1, 3, 4}) {
    SCOPED_TRACE(bpp);
    const Shape shape{bpp, bpp, 5, {2 * r + 32 / bpp, 2 * r + 64 / bpp, 2 * r + 96 / bpp, 2 * r + 128 / bpp}};
    filtersweep::SweepUpTo(Simd::kAvx512, shape, [&](const uint8_t* in, uint8_t* out, const Rows& rows) {
      if (rows.width <= 2 * r) return std::vector<int64_t>{};
      const int32_t rowCount = 3 + rows.width % 3, rank = rows.width * 7 % 30 - 2;
      const uint8_t* at[5];
      for (int32_t k = 0; k < rowCount; ++k) at[k] = in + k * rows.inStride + r * bpp;
      const windowrank::Window win{at, rowCount, r, bpp};
      const int64_t lanes = int64_t(rows.width - 2 * r) * bpp;
      const windowrank::RankForms forms = windowrank::RankFormsAt(Simd::Active());
      forms.ValueAtRank(win, 0, lanes, rank, out);
      forms.CountAtOrBelow(win, 0, lanes, at[rowCount / 2], out + rows.outStride);
      forms.Minimum(win, 0, lanes, out + 2 * rows.outStride);
      return std::vector<int64_t>{};
    });
  }
}

// The operations on pictures wide enough for several steps of the widest lanes, under
// no selection, a soft mask and a hard box, at every radius the lanes serve and at every
// level, each against the plain level's bytes; on one thread and on three.
TEST(WindowRankLanes, RankFiltersGiveThePlainLevelsBytes) {
  struct Op {
    const char* Name;
    void (*Run)(CImage&, int32_t);
  };
  const Op ops[] = {
      {"median 50", [](CImage& i, int32_t r) { i.Median(r, 50); }},
      {"median 17", [](CImage& i, int32_t r) { i.Median(r, 17); }},
      {"median 100", [](CImage& i, int32_t r) { i.Median(r, 100); }},
      {"reduce noise", [](CImage& i, int32_t r) { i.ReduceNoise(r, 150); }},
      {"outline 50", [](CImage& i, int32_t r) { i.OutLine(r, 50); }},
      {"outline 100", [](CImage& i, int32_t r) { i.OutLine(r, 100); }},
      {"outline 0", [](CImage& i, int32_t r) { i.OutLine(r, 0); }},
  };
  auto box = [](int32_t x, int32_t y) { return x >= 9 && x < 150 && y >= 2 ? 255 : 0; };
  std::mt19937 rnd(20261218);
  for (const Op& op : ops)
    for (int32_t r = 1; r <= windowrank::kMostRadius; ++r) {
      const int32_t bits = stylizetest::kBits[size_t(r) % 3], w = 130 + int32_t(rnd() % 90), h = 2 * r + 6;
      const int32_t selection = r % 3, threads = r % 2 ? 1 : 3;
      const uint32_t seed = rnd();
      SCOPED_TRACE(testing::Message() << op.Name << ", radius " << r << ", " << bits << " bits, " << w << " x " << h
                                      << ", selection " << selection);
      ThreadPool::SetThreadCount(threads);
      const std::function<int32_t(int32_t, int32_t)> masks[] = {{}, stylizetest::SoftMask, box};
      stylizetest::ExpectEveryLevelGivesThePlainBytes(w, h, bits, seed, masks[selection],
                                                      [&](CImage& img) { op.Run(img, r); });
      ThreadPool::SetThreadCount(0);
    }
}

}  // namespace
