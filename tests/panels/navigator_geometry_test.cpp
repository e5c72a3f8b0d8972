/*
 * Checks the arithmetic behind the navigator and histogram pages as plain function calls, with no
 * window or document. The navigator part covers slider and zoom conversion, the verdicts on typed
 * zoom text, and the outline rectangle. The histogram part covers cache levels, statistics and
 * sorting.
 */
#include <gtest/gtest.h>

#include "panels/histogram/histogram_stats.h"
#include "panels/navigator/navigator_geometry.h"
#include "view/zoom_levels.h"

namespace {

TEST(NavigatorSlider, ValuesAndZoomsMatch) {
  StartUp::InitZoomLevels();
  struct Case { int32_t value; double zoom; } cases[] = {{40, 0.5}, {50, 1}, {52, 1.4}, {55, 2}, {90, 12}, {100, 20}};
  for (const Case& c : cases) EXPECT_NEAR(navigator::SliderToZoom(c.value), c.zoom, 1e-9) << c.value;
  EXPECT_EQ(navigator::ZoomFloorText(navigator::SliderToZoom(0)), "2%");
  // Value 52 maps to 1.4 in the table above, so a zoom need not survive the trip to the slider and
  // back.
  EXPECT_EQ(navigator::ZoomToSlider(1.5), 52);
  EXPECT_EQ(navigator::ZoomToSlider(0.02), 0);
  EXPECT_EQ(navigator::ZoomToSlider(20), 100);
}

TEST(NavigatorZoomText, RefusalsAndPassedValues) {
  using V = navigator::ZoomTextVerdict;
  EXPECT_EQ(navigator::JudgeZoomText("2", 1, 51, 51).Verdict, V::Apply);
  // 2 % of the 40-pixel side is 0.8 pixel, while 2 % of 51 is 1.02 and passes.
  EXPECT_EQ(navigator::JudgeZoomText("2", 1, 40, 100).Verdict, V::TooSmall);
  EXPECT_EQ(navigator::JudgeZoomText("2500", 1, 100, 100).Verdict, V::TooLarge);
  EXPECT_EQ(navigator::JudgeZoomText("0", 1, 100, 100).Verdict, V::Unreasonable);
  EXPECT_EQ(navigator::JudgeZoomText("-5", 1, 100, 100).Verdict, V::Unreasonable);
  EXPECT_EQ(navigator::JudgeZoomText("abc", 1, 100, 100).Verdict, V::NotANumber);
  EXPECT_EQ(navigator::JudgeZoomText("100%", 1, 100, 100).Verdict, V::Unchanged);
  EXPECT_EQ(navigator::WheelZoomText("1999%", true), "2000%");
  EXPECT_EQ(navigator::WheelZoomText("2000%", true), "2000%");
  EXPECT_EQ(navigator::WheelZoomText("1%", false), "1%");
  EXPECT_EQ(navigator::ZoomPercentText(0.125), "12.5%");
}

TEST(NavigatorOutline, JumpStaysInsideAndBandsAreTwoPixels) {
  // Centred on the point, the outline would span 173 to 223 and -5 to 25; it is shifted inside 200
  // x 140 with its size kept.
  const navigator::PanRect r = navigator::JumpRect(198, 10, 50, 30, 200, 140);
  EXPECT_EQ(r, (navigator::PanRect{150, 0, 200, 30}));
  const auto bands = navigator::OutlineBands({10, 20, 60, 50});
  EXPECT_EQ(bands[0], (navigator::PanRect{10, 20, 60, 22}));
  EXPECT_EQ(bands[1], (navigator::PanRect{10, 48, 60, 50}));
  EXPECT_EQ(bands[2], (navigator::PanRect{10, 20, 12, 50}));
  EXPECT_EQ(bands[3], (navigator::PanRect{58, 20, 60, 50}));
}

TEST(HistogramStats, CacheLevelsStatisticsAndPointReadouts) {
  EXPECT_EQ(histogram::CacheLevelFor(479999), 1);
  EXPECT_EQ(histogram::CacheLevelFor(480000), 2);
  EXPECT_EQ(histogram::CacheLevelFor(1919999), 2);
  EXPECT_EQ(histogram::CacheLevelFor(1920000), 4);
  // 30 x 10 pure red, three counts a pixel.
  std::vector<int32_t> counts(256, 0);
  counts[0] = 600;
  counts[255] = 300;
  // Dividing by 3 leaves 200 pixels at level 0 and 100 at 255: the mean is 25500 / 300 = 85, the
  // deviation is the root of 14450, and the median falls among the zeros.
  const histogram::Levels h = histogram::LevelsOf(counts, 3);
  const histogram::Statistics st = histogram::StatisticsOf(h);
  EXPECT_EQ(st.Mean, "85.00");
  EXPECT_EQ(st.StdDev, "120.21");
  EXPECT_EQ(st.Median, "0");
  EXPECT_EQ(st.Pixels, "300");
  EXPECT_EQ(histogram::PointInfoOf(h, 0, 0, false).Count, "200");
  EXPECT_EQ(histogram::PointInfoOf(h, 0, 0, false).Percentile, "66.67");
  EXPECT_EQ(histogram::PointInfoOf(h, 255, 255, false).Percentile, "100.00");
  std::array<int32_t, 3> order{0, 1, 2};
  const int64_t keys[3] = {5, 5, 0};
  histogram::QuickSortIndex(keys, order, 0, 2);
  // Indices are ordered by ascending key, and the equal keys of 0 and 1 come out swapped, so the
  // sort is not stable.
  EXPECT_EQ(order, (std::array<int32_t, 3>{2, 1, 0}));
}

}  // namespace
