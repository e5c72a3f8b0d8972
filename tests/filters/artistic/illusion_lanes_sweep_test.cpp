// Illusion, whose wide form walks whole rows of the picture, on rows of every width and
// start: each level gives the plain form's bytes.
#include <gtest/gtest.h>

#include "filters/filter_lane_sweep.h"
#include "image/cimage.h"

namespace {

using golden::Argb32;
using golden::Grey8;
using golden::Rgb24;

// Eight pixels a lane step, in runs of 64 pixels whose geometry goes one run ahead.
TEST(PaintingImageLanesSweep, Illusion) {
  const filtersweep::Shape shape{1, 1, 2, {8, 64, 65, 128}};
  struct Case {
    golden::Fmt format;
    int32_t division, cx, cy;
  };
  for (Case c : {Case{Rgb24, 3, 40, 7}, Case{Argb32, -7, 600, -2}, Case{Grey8, 1, 0, 1}}) {
    SCOPED_TRACE(c.division);
    filtersweep::SweepImage256({c.format}, shape, [&](CImage& i) { i.Illusion(c.division, c.cx, c.cy); });
  }
}

}  // namespace
