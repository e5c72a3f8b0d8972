// The wide forms of the shifted-run sampler against its plain forms, over every row
// width, start and stride of the sweep.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/distortion/shifted_run.h"
#include "filters/filter_lane_sweep.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;
using filtersweep::Sweep256;

// The run reads two rows of the input (the first and the second) one pixel past its
// bytes, up to the row's end or to exactly what it needs; the sums held in 16 bits lie
// in the output, copied out and back so that they are aligned for the plain form.
TEST(DistortionLanesSweep, ShiftedRun) {
  struct Case {
    int32_t bpp, fx, fy;
    bool tight;
  };
  for (const Case c : {Case{1, 0, 0, false}, Case{3, 1024, 0, true}, Case{4, 512, 300, false},
                       Case{3, 1, 1023, false}, Case{4, 1000, 1024, true}}) {
    SCOPED_TRACE(testing::Message() << c.bpp << " bytes a pixel, fractions " << c.fx << ", " << c.fy);
    Sweep256(Shape{1, 2, 2, {16 + c.bpp, 32 + c.bpp}}, [&](const uint8_t* in, uint8_t* out, const Rows& r) {
      const int32_t n = r.width - c.bpp;
      if (n <= 0) return std::vector<int64_t>{};
      std::vector<uint16_t> acc(size_t(r.width));
      std::memcpy(acc.data(), out, acc.size() * 2);
      Distortion::ShiftedRunFormsAt(Simd::Active())
          .AddRun(in, in + r.inStride, c.bpp, c.fx, c.fy, n, c.tight ? n + c.bpp : r.width, acc.data());
      std::memcpy(out, acc.data(), acc.size() * 2);
      return std::vector<int64_t>{};
    });
  }
}

TEST(DistortionLanesSweep, QuarterOfSums) {
  Sweep256(Shape{2, 1, 1, {32, 33}}, [](const uint8_t* in, uint8_t* out, const Rows& r) {
    std::vector<uint16_t> acc(size_t(r.width));
    std::memcpy(acc.data(), in, acc.size() * 2);
    for (uint16_t& a : acc) a = uint16_t(a % 1021);  // four samples' sums
    Distortion::ShiftedRunFormsAt(Simd::Active()).Quarter(acc.data(), r.width, out);
    return std::vector<int64_t>{};
  });
}

}  // namespace
