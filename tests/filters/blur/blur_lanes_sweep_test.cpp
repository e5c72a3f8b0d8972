// The blurs whose wide forms walk rows, on rows of every width, stride and start: each
// level gives the plain form's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "filters/blur/tent_plane_blur.h"
#include "filters/filter_lane_sweep.h"
#include "image/cimage.h"

namespace {

using golden::Argb32;
using golden::Grey8;
using golden::Rgb24;

// The triangular blur of a plane in place: radius 1 (its own tent), windows shorter and
// taller than the plane; eight columns a step, eight row steps a lane set, 32 bytes a
// tent step.
TEST(BlurLanesSweep, PlaneBlur) {
  for (const int32_t radius : {1, 2, 9})
    lanesweep::Sweep({1, 1, 6, {8, 16, 32, 2 * radius + 10}},
                     [&](const uint8_t*, uint8_t* plane, const lanesweep::Rows& r) {
                       const size_t bytes = size_t(r.outStride) * size_t(r.height - 1) + size_t(r.width);
                       Utility::BlurGrayPlane({plane, bytes}, int32_t(r.outStride), r.width, r.height, radius);
                       return std::vector<int64_t>{};
                     });
}

// Eight pixels a lane step. The lanes serve where the offsets stay within 32 bits:
// small turns and zooms at these widths.
const filtersweep::Shape kEightPixelSteps{1, 1, 3, {8, 16}};

TEST(BlurLanesSweep, RadialAndZoomBlur) {
  filtersweep::SweepImage256({Rgb24, Grey8}, kEightPixelSteps, [](CImage& i) { i.RadialBlur(10, 4, 30, 1); });
  filtersweep::SweepImage256({Argb32}, kEightPixelSteps, [](CImage& i) { i.RadialBlur(-12, 3, -50, 9); });
  filtersweep::SweepImage256({Argb32, Grey8}, kEightPixelSteps, [](CImage& i) { i.ZoomBlur(200, 5, 200, 1); });
  filtersweep::SweepImage256({Rgb24}, kEightPixelSteps, [](CImage& i) { i.ZoomBlur(1000, 3, -20, -4); });
}

// A radius map of ramps and flats, stretched over the picture; the lanes take 3- and
// 4-byte pixels.
TEST(BlurLanesSweep, VariableBlur) {
  const filtersweep::Shape shape{1, 1, 4, {}};
  filtersweep::SweepImage256({Rgb24, Argb32}, shape, [](CImage& i) {
    const CImagePtr map = golden::Fixture(Grey8, 29, 3);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 29; ++x) map->Pointer()[y * map->Stride() + x] = uint8_t(x % 5 == 0 ? 0 : x * 9 + y * 40);
    i.VariableBlur(*map, 4, 3, true);
  });
}

}  // namespace
