// The adjustments with wide forms on rows of every width and start: each level gives
// the plain form's bytes.
#include <gtest/gtest.h>

#include "image/cimage.h"
#include "support/lane_sweep.h"

namespace {

using golden::Argb32;
using golden::Grey8;
using golden::Rgb24;

// Eight pixels a lane step: both sides of one and of two steps.
const lanesweep::Shape kEightPixelSteps{1, 1, 2, {8, 16}};

TEST(AdjustLanesSweep, ChannelMixer) {
  lanesweep::SweepImage({Rgb24, Argb32}, kEightPixelSteps,
                        [](CImage& i) { i.ChannelMixer(50, 50, 0, 10, 0, 100, 0, 0, 120, -30, 40, -10); });
}

TEST(AdjustLanesSweep, ColourBalanceKeepingLightness) {
  lanesweep::SweepImage({Rgb24, Argb32}, kEightPixelSteps,
                        [](CImage& i) { i.ColorBalance(20, -10, 5, 30, 0, -40, -20, 10, 50, true); });
}

TEST(AdjustLanesSweep, HueAndSaturation) {
  lanesweep::SweepImage({Rgb24, Argb32}, kEightPixelSteps, [](CImage& i) { i.AdjustHLS(70, -30, 20, false); });
  lanesweep::SweepImage({Rgb24}, kEightPixelSteps, [](CImage& i) { i.AdjustHLS(-150, 40, -35, true); });
}

TEST(AdjustLanesSweep, SelectiveColour) {
  for (const bool absolute : {false, true})
    lanesweep::SweepImage({Rgb24, Argb32}, kEightPixelSteps, [&](CImage& i) {
      CImage::SelectiveColorValues v{};
      for (size_t k = 0; k < v.size(); ++k) v[k] = int32_t(k * 7 % 41) - 20;
      i.SelectiveColor(v, absolute);
    });
}

// Four pixels a lane step.
TEST(AdjustLanesSweep, ShadowsAndHighlights) {
  lanesweep::SweepImage({Rgb24, Argb32, Grey8}, {1, 1, 2, {4, 8}},
                        [](CImage& i) { i.ShadowHighlight(35, 50, 20, 30, 50, 10, 3, 10, -20, 5); });
}

}  // namespace
