// Box sums in 16-bit lanes: the exact quotient of every 16-bit sum, the kernels' wide
// forms against the plain ones over the sweep, and the box blur that uses them at every
// level against the plain level's 32-bit running sums, on pictures tall enough for many
// bands of rows written in place.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "base/simd.h"
#include "filters/filter_lane_sweep.h"
#include "filters/narrow_window_sums.h"
#include "filters/stylize_fixture.h"
#include "image/ops/thread_pool.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;

TEST(NarrowWindowSums, DividerIsExactForEverySixteenBitSum) {
  for (int32_t n : {2, 3, 7, 9, 25, 49, 81, 121, 169, 225, 255, 1000, 32767}) {
    const narrowsums::Divider by(n);
    for (uint32_t s = 0; s <= 0xFFFF; ++s) ASSERT_EQ(by(uint16_t(s)), s / uint32_t(n)) << s << " / " << n;
  }
}

TEST(NarrowWindowSums, KernelsSweep) {
  for (int32_t bpp : {1, 3, 4}) {
    SCOPED_TRACE(bpp);
    const int32_t r = 1 + bpp % 3;
    const Shape shape{bpp, bpp, 3, {2 * r + 16 / bpp, 2 * r + 32 / bpp, 2 * r + 64 / bpp}};
    filtersweep::SweepUpTo(Simd::kAvx512, shape, [&](const uint8_t* in, uint8_t* out, const Rows& rows) {
      // Column sums of up to (2r + 1) rows of bytes, stepped by one row, then the
      // means of their windows along the row.
      const int64_t lanes = int64_t(rows.width) * bpp;
      std::vector<uint16_t> sums(static_cast<size_t>(lanes));
      for (int64_t i = 0; i < lanes; ++i) sums[size_t(i)] = uint16_t((2 * r + 1) * in[i] / 2 + in[rows.inStride + i]);
      const narrowsums::NarrowForms forms = narrowsums::NarrowFormsAt(Simd::Active());
      forms.StepColumnSums(sums.data(), in + 2 * rows.inStride, in + rows.inStride, 0, lanes);
      std::vector<int64_t> kept(sums.begin(), sums.end());
      if (rows.width > 2 * r) {
        const int32_t side = 2 * r + 1;
        forms.WindowMeans(sums.data() + r * bpp, 0, lanes - 2 * r * bpp, bpp, r, narrowsums::Divider(side * side), out);
      }
      return kept;
    });
  }
}

TEST(NarrowWindowSums, BoxBlurGivesThePlainLevelsBytes) {
  auto box = [](int32_t x, int32_t y) { return x >= 5 && x < 120 && y >= 3 && y < 300 ? 255 : 0; };
  std::mt19937 rnd(20261219);
  for (int32_t r = 1; r <= narrowsums::kMostRadius; ++r)
    for (int32_t bits : stylizetest::kBits) {
      const int32_t w = 100 + int32_t(rnd() % 90), h = 150 + int32_t(rnd() % 300), selection = int32_t(rnd() % 3);
      const int32_t threads = 1 + (r + bits) % 3;
      const uint32_t seed = rnd();
      SCOPED_TRACE(testing::Message() << "radius " << r << ", " << bits << " bits, " << w << " x " << h
                                      << ", selection " << selection << ", " << threads << " threads");
      ThreadPool::SetThreadCount(threads);
      const std::function<int32_t(int32_t, int32_t)> masks[] = {{}, stylizetest::SoftMask, box};
      stylizetest::ExpectEveryLevelGivesThePlainBytes(w, h, bits, seed, masks[selection],
                                                      [&](CImage& img) { img.BoxBlur(r); });
      ThreadPool::SetThreadCount(0);
    }
}

}  // namespace
