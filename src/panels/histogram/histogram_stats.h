#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The histogram panel's arithmetic: the sampling step, the statistics, the pointer
// read-out, the chart's scale and the order of the three colour bars.
namespace histogram {

// The sampling step for a selection of this many pixels: 1, 2 from 480000, 4 from
// 1920000.
int32_t CacheLevelFor(int64_t selectedPixels);

// Levels 0 to 255 of the stored histogram, the three counts of the colours entry
// already summed; multiplicity 3 where every pixel was counted three times.
struct Levels {
  std::array<int64_t, 256> S{};
  int32_t Multiplicity = 1;
  // The pixels the counts stand for: their sum over the multiplicity, so that the
  // percentiles and the median agree with the counts at every sampling step.
  int64_t Pixels() const;
};
// The stored histogram of a GetHistgramArray result (256 or 768 counts).
Levels LevelsOf(const std::vector<int32_t>& counts, int32_t multiplicity);

struct Statistics {
  std::string Mean, StdDev, Median, Pixels;  // the four texts; empty with no pixels
};
Statistics StatisticsOf(const Levels& h);

struct PointInfo {
  std::string Level, Count, Percentile;
};
PointInfo PointInfoOf(const Levels& h, int32_t from, int32_t to, bool isRange);

// "0.00".
std::string TwoDecimals(double v);

// The largest count shown: the tallest bar, cut to pixels / 16 (three times that for
// the three-in-one histogram) when the tallest passes it.
int64_t ScaleMaximum(const std::vector<int32_t>& counts, int64_t pixels, bool threePerPixel);
// Height of a bar of count c on a chart Hc high: at least 1, at most Hc.
int32_t BarHeight(int64_t c, int64_t maximum, int32_t chartHeight);

// Sorts index[first..last] ascending by keys[index[i]], the quicksort the colour bars
// use (last element as pivot), so that equal counts keep its particular order.
void QuickSortIndex(const int64_t* keys, std::array<int32_t, 3>& index, int32_t first, int32_t last);

}  // namespace histogram
