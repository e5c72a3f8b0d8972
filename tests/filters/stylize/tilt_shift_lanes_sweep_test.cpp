// Tilt-shift's mix near the focus line: the wide form against the plain one, over every
// row width, start and stride of the sweep.
#include <gtest/gtest.h>

#include <vector>

#include "filters/filter_lane_sweep.h"
#include "filters/stylize/tilt_shift_lanes.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;
using filtersweep::Sweep256;

// The blurred bytes are the input, the output is mixed in place; each byte's distance
// from the line walks through [0, 2t], now and then exactly t.
TEST(StylizeLanesSweep, TiltShiftNearTheLine) {
  const double t = 37.25;
  Sweep256(Shape{1, 1, 1, {4, 5}}, [&](const uint8_t* in, uint8_t* out, const Rows& r) {
    std::vector<double> dist(size_t(r.width));
    for (int32_t k = 0; k < r.width; ++k) dist[size_t(k)] = t * ((k * 7919 + r.width) % 301) / 150.0;
    tiltshift::MixNearBytes(tiltshift::TiltFormsAt(Simd::Active()), out, in, dist.data(), r.width, t);
    return std::vector<int64_t>{};
  });
}

}  // namespace
