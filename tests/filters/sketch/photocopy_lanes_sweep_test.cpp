// Photocopy's row steps: their wide forms against the plain ones, over every row width,
// start and stride of the sweep.
#include <gtest/gtest.h>

#include <vector>

#include "filters/filter_lane_sweep.h"
#include "filters/sketch/photocopy_lanes.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;
using filtersweep::Sweep256;

// The loads reach 18 pixels past a step's start.
TEST(SketchLanesSweep, PhotocopyGrey) {
  for (int32_t bpp : {3, 4}) {
    SCOPED_TRACE(bpp);
    Sweep256(Shape{bpp, 1, 1, {17, 18, 19, 34, 35}}, [bpp](const uint8_t* in, uint8_t* out, const Rows& r) {
      photocopy::GreyRow(photocopy::PhotoFormsAt(Simd::Active()), in, out, r.width, bpp);
      return std::vector<int64_t>{};
    });
  }
}

// The stores start at the output's first 32-byte boundary.
TEST(SketchLanesSweep, PhotocopyStoreForLater) {
  Sweep256(Shape{1, 1, 1, {31, 32, 33, 64}}, [](const uint8_t* in, uint8_t* out, const Rows& r) {
    photocopy::PhotoFormsAt(Simd::Active()).StoreForLater(out, in, size_t(r.width));
    photocopy::StreamedRowsSeen();
    return std::vector<int64_t>{};
  });
}

}  // namespace
