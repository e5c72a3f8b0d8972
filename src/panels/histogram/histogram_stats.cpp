/*
 * Turns per-level pixel counts into the histogram's texts and bar sizes, without shared state.
 * LevelsOf folds the raw counts into a Levels, which StatisticsOf and PointInfoOf read, dividing
 * by its Multiplicity to get back to pixels. For drawing, ScaleMaximum picks the count that fills
 * the chart and BarHeight scales each count against it.
 */
#include "panels/histogram/histogram_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/pixel_math.h"

namespace histogram {

int32_t CacheLevelFor(int64_t selectedPixels) {
  if (selectedPixels <= 479999) return 1;
  if (selectedPixels <= 1919999) return 2;
  return 4;
}

int64_t Levels::Pixels() const {
  int64_t sum = 0;
  for (int64_t c : S) sum += c;
  return sum / std::max(Multiplicity, 1);
}

Levels LevelsOf(const std::vector<int32_t>& counts, int32_t multiplicity) {
  Levels h;
  h.Multiplicity = multiplicity;
  // The modulo lets 768 counts share 256 levels: entries 5, 261 and 517 all add to level 5.
  for (size_t i = 0; i < counts.size(); ++i) h.S[i % 256] += counts[i];
  return h;
}

std::string TwoDecimals(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

Statistics StatisticsOf(const Levels& h) {
  const int64_t n = h.Pixels();
  Statistics st{{}, {}, {}, std::to_string(n)};
  // With no pixels only the count text "0" is filled; going on would divide by zero.
  if (n == 0) return st;
  const double m = h.Multiplicity;
  double sum = 0;
  int32_t median = -1, lastOccupied = 0;
  int64_t running = 0;
  for (int j = 0; j < 256; ++j) {
    sum += double(j) * double(h.S[size_t(j)]);
    running += h.S[size_t(j)];
    if (h.S[size_t(j)] > 0) lastOccupied = j;
    // The sum must pass half, not just reach it: two pixels at level 10 and two at level 20 give
    // median 20. The threshold carries the multiplicity because the running sum is in counts, not
    // pixels.
    if (median < 0 && double(running) > m * double(n) / 2) median = j;
  }
  // A threshold never passed (counts sampled below the pixel count) stops at the last
  // level that holds any.
  if (median < 0) median = lastOccupied;
  const double mean = sum / m / double(n);
  double var = 0;
  for (int j = 0; j < 256; ++j) var += (j - mean) * (j - mean) * double(h.S[size_t(j)]);
  st.Mean = TwoDecimals(mean);
  st.StdDev = TwoDecimals(std::sqrt(var / m / double(n)));
  st.Median = std::to_string(median);
  return st;
}

PointInfo PointInfoOf(const Levels& h, int32_t from, int32_t to, bool isRange) {
  PointInfo p;
  p.Level = from == to ? std::to_string(from) : std::to_string(from) + "..." + std::to_string(to);
  from = std::clamp(from, 0, 255);
  to = std::clamp(to, 0, 255);
  const int64_t n = h.Pixels();
  const int64_t m = std::max(h.Multiplicity, 1);
  // A single level gets a cumulative percentile, a range only its own share. With 10, 20, 30 and
  // 40 pixels on levels 0 to 3, level 2 reads 30 and 60.00, while range 1 to 2 reads 50 and 50.00.
  const int32_t first = (!isRange && n > 0) ? 0 : from;
  int64_t sum = 0;
  for (int32_t j = first; j <= to; ++j) sum += h.S[size_t(j)];
  sum /= m;
  if (!isRange) {
    p.Count = n > 0 ? std::to_string(h.S[size_t(from)] / m) : "0";
  } else {
    p.Count = std::to_string(sum);
  }
  if (n > 0) p.Percentile = TwoDecimals(double(sum) / double(n) * 100);
  return p;
}

int64_t ScaleMaximum(const std::vector<int32_t>& counts, int64_t pixels, bool threePerPixel) {
  int64_t m = 0;
  for (int32_t c : counts) m = std::max<int64_t>(m, c);
  const double t = double(pixels) / 16 * (threePerPixel ? 3 : 1);
  // 160000 pixels cap the scale at 10000, so one dominant level cannot flatten the others. A
  // threshold below 1 is ignored, as it could round to a maximum of 0.
  if (t >= 1 && double(m) > t) m = RoundHalfEven64(t);
  return m;
}

int32_t BarHeight(int64_t c, int64_t maximum, int32_t chartHeight) {
  if (maximum <= 0) return chartHeight;
  const int32_t b = RoundHalfEven(double(c) / double(maximum) * chartHeight);
  // Counts above a cut maximum stop at full height, and a count of 0 still gets one pixel.
  return std::clamp(b, 1, chartHeight);
}

void QuickSortIndex(const int64_t* keys, std::array<int32_t, 3>& index, int32_t first, int32_t last) {
  if (first >= last) return;
  const int64_t pivot = keys[index[size_t(last)]];
  int32_t store = first;
  for (int32_t i = first; i < last; ++i) {
    // Only the index moves, never the keys. Keys 5, 3, 4 with index 0, 1, 2 take pivot 4 and end
    // as 1, 2, 0; three equal keys swap nothing and keep their order.
    if (keys[index[size_t(i)]] <= pivot) {
      if (i != store) std::swap(index[size_t(i)], index[size_t(store)]);
      ++store;
    }
  }
  if (store != last) std::swap(index[size_t(store)], index[size_t(last)]);
  QuickSortIndex(keys, index, first, store - 1);
  QuickSortIndex(keys, index, store + 1, last);
}

}  // namespace histogram
