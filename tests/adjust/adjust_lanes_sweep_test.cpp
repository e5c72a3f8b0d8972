// The adjustments with wide forms on rows of every width and start: each level gives
// the plain form's bytes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "image/cimage.h"
#include "support/lane_sweep.h"

namespace {

using golden::Argb32;
using golden::Grey8;
using golden::Rgb24;

// Eight pixels a lane step: both sides of one and of two steps.
const lanesweep::Shape kEightPixelSteps{1, 1, 2, {8, 16}};

// The lanes take weights of 16 bits (percentages up to 25599); beyond them the plain
// form serves. Sums far below 0 and far above 255, and an output channel that reads
// all three; steps of eight and of sixteen pixels.
TEST(AdjustLanesSweep, ChannelMixer) {
  const lanesweep::Shape steps{1, 1, 2, {8, 16, 32}};
  const std::array<int32_t, 12> mixes[] = {
      {50, 50, 0, 10, 0, 100, 0, 0, 120, -30, 40, -10},
      {-200, 200, -200, 200, 200, -200, 200, -200, 37, -113, 171, -3},
      {25599, -25599, 1, -25599, -1, 25599, -25599, 25599, 0, 0, 0, 0},
      {25600, 33, 33, 0, 33, 33, 33, 0, 33, 33, 33, -25600},
  };
  for (const auto& v : mixes) {
    SCOPED_TRACE(testing::Message() << "red from " << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3]);
    const auto mix = [&](CImage& i) { i.ChannelMixer(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]); };
    lanesweep::SweepImage({Rgb24, Argb32}, steps, mix);
    lanesweep::SweepImage({Rgb24, Argb32}, steps, mix, false);  // in place, without a mask
  }
}

TEST(AdjustLanesSweep, ColourBalanceKeepingLightness) {
  lanesweep::SweepImage({Rgb24, Argb32}, kEightPixelSteps,
                        [](CImage& i) { i.ColorBalance(20, -10, 5, 30, 0, -40, -20, 10, 50, true); });
}

// Sixteen pixels a step with an eight-pixel step after it; the lightness table read, or
// left out where lightness is 0.
TEST(AdjustLanesSweep, HueAndSaturation) {
  const lanesweep::Shape steps{1, 1, 2, {8, 16, 24, 32}};
  lanesweep::SweepImage({Rgb24, Argb32}, steps, [](CImage& i) { i.AdjustHLS(70, -30, 20, false); });
  lanesweep::SweepImage({Rgb24, Argb32}, steps, [](CImage& i) { i.AdjustHLS(-150, 40, -35, true); });
  lanesweep::SweepImage({Rgb24, Argb32}, steps, [](CImage& i) { i.AdjustHLS(-179, 100, 0, false); });
}

TEST(AdjustLanesSweep, SelectiveColour) {
  for (const bool absolute : {false, true})
    lanesweep::SweepImage({Rgb24, Argb32}, kEightPixelSteps, [&](CImage& i) {
      CImage::SelectiveColorValues v{};
      for (size_t k = 0; k < v.size(); ++k) v[k] = int32_t(k * 7 % 41) - 20;
      i.SelectiveColor(v, absolute);
    });
}

// Eight pixels a lane step. Lifted and lowered shadows, highlights with and without a
// share, neutral colour weights (the dialog's own, read from the weight-one table) and
// weights far from neutral (negative ones too).
TEST(AdjustLanesSweep, ShadowsAndHighlights) {
  const std::array<int32_t, 10> settings[] = {
      {35, 50, 90, 0, 50, 100, 2, 100, 100, 100},
      {0, 70, 40, 60, 30, 50, 1, 100, 100, 100},
      {35, 50, 20, 30, 50, 10, 3, 10, -20, 5},
      {0, 80, -60, 90, 20, 0, 2, 250, 100, -150},
      {100, 10, 100, 0, 100, 100, 1, -200, -200, 30},
      {20, 50, 0, 40, 50, 30, 4, 2147483647, -2147483647, 999999},
  };
  for (const auto& v : settings) {
    SCOPED_TRACE(testing::Message() << "shadows " << v[0] << ", highlights " << v[3] << ", red " << v[7]);
    lanesweep::SweepImage({Rgb24, Argb32, Grey8}, kEightPixelSteps, [&](CImage& i) {
      i.ShadowHighlight(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
    });
  }
}

}  // namespace
