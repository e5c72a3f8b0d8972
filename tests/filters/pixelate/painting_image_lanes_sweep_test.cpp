// The pixelate filters whose wide forms walk whole rows of the picture, on rows of every
// width and start: each level gives the plain form's bytes.
#include <gtest/gtest.h>

#include "filters/filter_lane_sweep.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

using golden::Argb32;
using golden::Rgb24;

// Tiles whose rows are counted 32 pixels at a time, the last block of 16 where that
// holds the rest; the draws start from one seed at every level.
TEST(PaintingImageLanesSweep, Cubism) {
  const filtersweep::Shape shape{1, 1, 3, {16, 17, 32, 33}};
  filtersweep::SweepImage256({Rgb24}, shape, [](CImage& i) {
    platform::Rnd::Seed(11);
    i.Cubism(5.0, 1.2);
  });
  filtersweep::SweepImage256({Argb32}, shape, [](CImage& i) {
    platform::Rnd::Seed(12);
    i.Cubism(2.5, 3.0);
  });
}

}  // namespace
