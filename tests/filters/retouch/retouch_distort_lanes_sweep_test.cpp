// The wide forms of the skin smoothing's direct rank count against their plain forms,
// over every row width, start and stride of the sweep.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/filter_lane_sweep.h"
#include "filters/retouch/skin_smoothing_lanes.h"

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
               const skinsmooth::SkinForms forms = skinsmooth::SkinFormsAt(Simd::Active());
               for (int32_t y = 0; y < c.height; ++y)
                 skinsmooth::DirectRankRow(forms, in, dst.data(), r.inStride, r.width, c.height, y, c.bpp, c.radius);
               for (int32_t y = 0; y < c.height; ++y)
                 std::memcpy(out + y * r.outStride, dst.data() + y * r.inStride, bytes);
               return std::vector<int64_t>{};
             });
  }
}

}  // namespace
