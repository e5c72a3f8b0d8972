// A window's free run along a row (the box blur's over column sums, the motion blur's
// over bytes): the wide forms against the plain kernel over the sweep, with the sums of
// real windows.
#include <gtest/gtest.h>

#include <vector>

#include "filters/window_sums.h"
#include "filters/filter_lane_sweep.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;

TEST(WindowSumsLanes, SlideMeansSweep) {
  for (int32_t bpp : {1, 3, 4}) {
    SCOPED_TRACE(bpp);
    const Shape shape{bpp, bpp, 1, {8 + 1, 8 + 7, 16 + 1, 16 + 7, 32 + 7}};
    filtersweep::SweepUpTo(Simd::kAvx512Vbmi, shape, [&](const uint8_t* in, uint8_t* out, const Rows& r) {
      // A window of m pixels slides over the row's bytes; the sums start at its first.
      const int32_t m = 1 + r.width % 7, n = r.width - m;
      std::vector<int64_t> sums;
      if (n <= 0) return sums;
      // The sums as 32-bit values, starting where the row's byte offset puts them in a
      // 64-byte line.
      const int32_t lanes = r.width * bpp, shift = (r.inOffset / 4) % 16;
      lanesweep::Block block(size_t(lanes) * 4, shift * 4);
      int32_t* c = reinterpret_cast<int32_t*>(block.data());
      for (int32_t j = 0; j < lanes; ++j) c[j] = in[j];
      int32_t start[4] = {};
      for (int32_t p = 0; p < m; ++p)
        for (int32_t k = 0; k < bpp; ++k) start[k] += c[p * bpp + k];
      const WindowSums::FloorDivider byN(m);
      int32_t s[4] = {start[0], start[1], start[2], start[3]};
      const WindowSums::SumForms forms = WindowSums::SumFormsAt(Simd::Active());
      forms.SlideMeans(c + m * bpp, c, n, bpp, s, byN, out);
      sums.assign(s, s + bpp);
      // The same run over the bytes themselves (at the sweep's own start offsets), whose
      // means and sums join the results.
      std::vector<uint8_t> fromBytes(size_t(n) * size_t(bpp));
      int32_t b[4] = {start[0], start[1], start[2], start[3]};
      forms.SlideByteMeans(in + m * bpp, in, n, bpp, b, byN, fromBytes.data());
      sums.insert(sums.end(), b, b + bpp);
      sums.insert(sums.end(), fromBytes.begin(), fromBytes.end());
      return sums;
    });
  }
}

TEST(WindowSumsLanes, StepColumnSumsSweep) {
  const Shape shape{1, 1, 2, {8, 16, 24, 32}};
  filtersweep::SweepUpTo(Simd::kAvx512Vbmi, shape, [&](const uint8_t* in, uint8_t*, const Rows& r) {
    // Column sums of up to 4095 rows of bytes, 32-bit, starting where the row's byte
    // offset puts them in a 64-byte line.
    lanesweep::Block block(size_t(r.width) * 4, (r.inOffset / 4) % 16 * 4);
    int32_t* sums = reinterpret_cast<int32_t*>(block.data());
    for (int32_t i = 0; i < r.width; ++i) sums[i] = 255 * ((i * 37) % 4096);
    WindowSums::SumFormsAt(Simd::Active()).StepColumnSums(sums, in + r.inStride, in, r.width);
    return std::vector<int64_t>(sums, sums + r.width);
  });
}

TEST(WindowSumsLanes, MeansOfSumsSweep) {
  // Windows of 2 to 2^20 + 1 points, every sum a window of bytes can reach, the largest
  // ones included.
  for (const int64_t points : {int64_t(2), int64_t(11), int64_t(257), (int64_t(1) << 20) + 1}) {
    SCOPED_TRACE(points);
    const WindowSums::FloorDivider byN(points);
    filtersweep::SweepUpTo(Simd::kAvx512Vbmi, {.height = 1, .thresholds = {16, 32}},
                           [&](const uint8_t* in, uint8_t* out, const Rows& r) {
                             lanesweep::Block block(size_t(r.width) * 4, (r.inOffset / 4) % 16 * 4);
                             int32_t* sums = reinterpret_cast<int32_t*>(block.data());
                             for (int32_t i = 0; i < r.width; ++i)
                               sums[i] = in[i] == 255 ? int32_t(255 * points) : int32_t(in[i] * points + i % points);
                             WindowSums::SumFormsAt(Simd::Active()).MeansOfSums(sums, r.width, byN, out);
                             return std::vector<int64_t>{};
                           });
  }
}

}  // namespace
