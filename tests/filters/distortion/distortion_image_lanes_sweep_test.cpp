// The distortions whose wide forms walk whole rows of the picture, on rows of every
// width and start: each level gives the plain form's bytes.
#include <gtest/gtest.h>

#include "filters/filter_lane_sweep.h"
#include "image/cimage.h"

namespace {

using golden::Argb32;
using golden::Grey8;
using golden::Rgb24;

// Sums of eight pixels a step, in chunks of 64 pixels.
const filtersweep::Shape kEightAndChunks{1, 1, 3, {8, 16, 64, 65}};

TEST(DistortionImageLanesSweep, PolarInversion) {
  struct Case {
    golden::Fmt format;
    int32_t amount, quality, edge, offsetX;
  };
  for (const Case c : {Case{Rgb24, 100, 2, 1, 0}, Case{Argb32, 60, 4, 0, -7}, Case{Grey8, -40, 1, 1, 300}}) {
    SCOPED_TRACE(testing::Message() << "quality " << c.quality << ", edge " << c.edge);
    filtersweep::SweepImage256({c.format}, kEightAndChunks,
                               [&](CImage& i) { i.PolarInversion(c.amount, c.quality, c.edge, c.offsetX, 1); });
  }
}

// Eight pixels a lane step in 512-bit lanes, four in 256-bit ones, in chunks of 64
// pixels; the bilinear sums of 3- and 4-byte pixels in the lanes, of grey ones one at a
// time.
TEST(DistortionImageLanesSweep, GlassTiles) {
  const filtersweep::Shape shape{1, 1, 2, {4, 5, 8, 9, 12, 13, 64, 65}};
  lanesweep::SweepImage({Rgb24, Grey8}, shape, [](CImage& i) { i.Tile(180, 7, 40); });
  lanesweep::SweepImage({Argb32}, shape, [](CImage& i) { i.Tile(37, 30, -100); });
}

// Places four pixels a step; each colour pixel's channels side by side, from taps on the
// picture, off it and both.
TEST(DistortionImageLanesSweep, LensDistortion) {
  const filtersweep::Shape shape{1, 1, 4, {4, 5}};
  filtersweep::SweepImage256({Rgb24, Argb32}, shape, [](CImage& i) { i.LensDistortion(60, -30, 20, 5, 0, 0x336699); });
}

// Rows mapped whole, four samples a pixel side by side, then sampled from cells made
// four at a time: the twist, the waves and the polar coordinates.
TEST(DistortionImageLanesSweep, RowsMappedWhole) {
  const filtersweep::Shape shape{1, 1, 2, {}};
  filtersweep::SweepImage256({Rgb24}, shape, [](CImage& i) { i.Twist(300, 80, 40, 1); });
  filtersweep::SweepImage256({Argb32}, shape, [](CImage& i) { i.Wave(6, 9, 30, false, 200, 1); });
  filtersweep::SweepImage256({Rgb24}, shape, [](CImage& i) { i.Wave(-3, 4, 0, true, -10, 2); });
  filtersweep::SweepImage256({Argb32}, shape, [](CImage& i) { i.Polar(30, true); });
}

}  // namespace
