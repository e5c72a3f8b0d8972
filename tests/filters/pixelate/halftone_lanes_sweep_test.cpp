// The wide form of colour halftone's snap to the screen against its plain form, over
// every row width, start and stride of the sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/filter_lane_sweep.h"
#include "filters/pixelate/color_halftone_lanes.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;
using filtersweep::Sweep256;

// The snapped centres of a row's pixels, four at a time from the row's first column, as
// the operation takes them; the output holds them as doubles.
TEST(PaintingLanesSweep, HalftoneSnap) {
  struct Screen {
    int32_t angle, dotRadius, y, x0;
  };
  for (const Screen s : {Screen{0, 1, 0, 0}, Screen{45, 4, 77, 3}, Screen{108, 13, 501, 1}, Screen{-30, 2, 9, 0}}) {
    SCOPED_TRACE(testing::Message() << s.angle << " degrees, radius " << s.dotRadius);
    const double g = s.dotRadius * 2.0 * 1.414, half = g / 2, a = s.angle * 3.141592653589793 / 180;
    const double c = std::cos(a), rowTerm = std::sin(a) * s.y;
    Sweep256(Shape{1, 8, 1, {4, 5}}, [&](const uint8_t*, uint8_t* out, const Rows& r) {
      std::vector<double> centres(size_t(r.width) + 4);
      const halftone::HalftoneForms forms = halftone::HalftoneFormsAt(Simd::Active());
      for (int32_t k = 0; k < r.width; k += 4)
        halftone::SnapPixels(forms, c, s.x0 + k, rowTerm, half, g, 1 / g, std::min(4, r.width - k), centres.data() + k);
      std::memcpy(out, centres.data(), size_t(r.width) * sizeof(double));
      return std::vector<int64_t>{};
    });
  }
}

}  // namespace
