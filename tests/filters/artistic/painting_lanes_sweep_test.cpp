// The wide forms of weave's row kernel against its plain form, over every row width,
// start and stride of the sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/artistic/weave_lanes.h"
#include "filters/filter_lane_sweep.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;
using filtersweep::Sweep256;

// A fraction of a mix from a byte: now and then exactly 0, 1 or one half.
double FractionOf(uint8_t v) {
  if (v % 7 == 0) return 0;
  if (v % 7 == 1) return 1;
  if (v % 7 == 2) return 0.5;
  return v / 255.0;
}

// The input holds each pixel's mask byte (the first row), then the two fractions of its
// pattern; the output row is woven in runs as the operation walks it.
TEST(PaintingLanesSweep, Weave) {
  const int32_t back[3] = {17, 200, 96};
  for (int32_t bpp : {3, 4})
    for (bool masked : {false, true}) {
      SCOPED_TRACE(testing::Message() << bpp << " bytes a pixel" << (masked ? ", masked" : ""));
      Sweep256(Shape{2, bpp, 2, {weave::kRun}}, [&](const uint8_t* in, uint8_t* out, const Rows& r) {
        const uint8_t* fractions = in + r.inStride;
        const weave::WeaveForms forms = weave::WeaveFormsAt(Simd::Active());
        weave::RunPattern p;
        for (int32_t x = 0; x < r.width; x += weave::kRun) {
          const int32_t n = std::min(weave::kRun, r.width - x);
          for (int32_t i = 0; i < n; ++i) {
            p.First[i] = FractionOf(fractions[2 * (x + i)]);
            p.Second[i] = FractionOf(fractions[2 * (x + i) + 1]);
          }
          forms.Run(out + int64_t(x) * bpp, bpp, back, p, n, masked ? in + x : nullptr);
        }
        return std::vector<int64_t>{};
      });
    }
}

}  // namespace
