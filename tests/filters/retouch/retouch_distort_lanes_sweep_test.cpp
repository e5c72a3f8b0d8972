// The wide forms of the skin smoothing's direct rank count, of the shifted-run sampler
// and of photocopy's rows against their plain forms, over every row width, start and
// stride of the sweep.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/filter_lane_sweep.h"
#include "filters/retouch/skin_smoothing_lanes.h"
#include "filters/sketch/photocopy_lanes.h"
#include "filters/distortion/shifted_run.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;
using filtersweep::Sweep256;

// Every row of a picture `height` rows high, the input being its biased copy and the
// picture its bytes unbiased; the rows are written at the copy's stride and then laid
// into the output's.
TEST(RetouchLanesSweep, DirectRankCount) {
  struct Case {
    int32_t bpp, radius, height;
  };
  for (const Case c : {Case{4, 7, 2}, Case{3, 2, 3}, Case{1, 1, 3}, Case{2, 3, 2}}) {
    SCOPED_TRACE(testing::Message() << c.bpp << " bytes a pixel, radius " << c.radius);
    const int32_t side = 2 * c.radius;
    Sweep256(Shape{c.bpp, c.bpp, c.height, {side + 32 / c.bpp, side + 64 / c.bpp, side + 96 / c.bpp}},
             [&](const uint8_t* in, uint8_t* out, const Rows& r) {
               const size_t bytes = size_t(r.width) * size_t(c.bpp);
               std::vector<uint8_t> dst(size_t(r.inStride) * size_t(c.height - 1) + bytes);
               for (size_t i = 0; i < dst.size(); ++i) dst[i] = in[i] ^ skinsmooth::kBias;
               for (int32_t y = 0; y < c.height; ++y)
                 skinsmooth::DirectRankRow(in, dst.data(), r.inStride, r.width, c.height, y, c.bpp, c.radius);
               for (int32_t y = 0; y < c.height; ++y)
                 std::memcpy(out + y * r.outStride, dst.data() + y * r.inStride, bytes);
               return std::vector<int64_t>{};
             });
  }
}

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
      Distortion::AddShiftedRun(in, in + r.inStride, c.bpp, c.fx, c.fy, n, c.tight ? n + c.bpp : r.width,
                                acc.data());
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
    Distortion::QuarterOf(acc.data(), r.width, out);
    return std::vector<int64_t>{};
  });
}

// The loads reach 18 pixels past a step's start.
TEST(DistortionLanesSweep, PhotocopyGrey) {
  for (int32_t bpp : {3, 4}) {
    SCOPED_TRACE(bpp);
    Sweep256(Shape{bpp, 1, 1, {17, 18, 19, 34, 35}}, [bpp](const uint8_t* in, uint8_t* out, const Rows& r) {
      photocopy::GreyRow(in, out, r.width, bpp);
      return std::vector<int64_t>{};
    });
  }
}

// The stores start at the output's first 32-byte boundary.
TEST(DistortionLanesSweep, PhotocopyStoreForLater) {
  Sweep256(Shape{1, 1, 1, {31, 32, 33, 64}}, [](const uint8_t* in, uint8_t* out, const Rows& r) {
    photocopy::StoreForLater(out, in, size_t(r.width));
    photocopy::StreamedRowsSeen();
    return std::vector<int64_t>{};
  });
}

}  // namespace
