#include "filters/analysis/canny_smoothing.h"

#include <algorithm>
#include <vector>

#include "image/ops/row_bands.h"

namespace {

// One line of n samples, read through at(i) for i in 0..n-1, smoothed into put(i, v).
// The start sums for position 0 are built in closed form beyond the line's ends, so a
// radius larger than the line costs nothing extra.
template <class At, class Put>
void SmoothLine(int32_t n, int64_t r, At at, Put put) {
  const int64_t s = (r + 1) * (r + 1);
  const int64_t first = at(0), last = at(n - 1);
  // S = sum of (r + 1 - |k|) p(k) over k = -r..r; D = sum over k = 1..r+1 minus k = -r..0.
  int64_t sum = first * (r * (r + 1) / 2 + (r + 1));
  const int64_t inside = std::min<int64_t>(r, n - 1);
  for (int64_t k = 1; k <= inside; ++k) sum += (r + 1 - k) * at(int32_t(k));
  if (r >= n) sum += last * ((r - n + 1) * (r - n + 2) / 2);
  int64_t diff = -(r + 1) * first;
  const int64_t ahead = std::min<int64_t>(r + 1, n - 1);
  for (int64_t k = 1; k <= ahead; ++k) diff += at(int32_t(k));
  diff += (r + 1 - ahead) * last;
  put(0, sum / s);
  for (int32_t i = 1; i < n; ++i) {
    sum += diff;
    put(i, sum / s);
    const int64_t next = std::min<int64_t>(n - 1, i + r + 1), prev = std::max<int64_t>(0, i - r - 1);
    diff += at(int32_t(next)) - 2 * int64_t(at(i)) + at(int32_t(prev));
  }
}

// The sum and difference of SmoothLine at position 0 for n columns at once, the rows
// read through row(y) with y clamped by it.
template <class Row>
void StartSums(int32_t h, int64_t r, int32_t n, Row row, int64_t* sum, int64_t* diff) {
  const uint8_t* first = row(0);
  const uint8_t* last = row(h - 1);
  const int64_t firstWeight = r * (r + 1) / 2 + (r + 1);
  const int64_t lastWeight = r >= h ? (r - h + 1) * (r - h + 2) / 2 : 0;
  const int64_t ahead = std::min<int64_t>(r + 1, h - 1);
  for (int32_t i = 0; i < n; ++i) {
    sum[i] = first[i] * firstWeight + last[i] * lastWeight;
    diff[i] = -(r + 1) * first[i] + (r + 1 - ahead) * last[i];
  }
  const int64_t inside = std::min<int64_t>(r, h - 1);
  for (int64_t k = 1; k <= std::max(inside, ahead); ++k) {
    const uint8_t* p = row(k);
    const int64_t weight = k <= inside ? r + 1 - k : 0;
    const int64_t counted = k <= ahead ? 1 : 0;
    for (int32_t i = 0; i < n; ++i) {
      sum[i] += weight * p[i];
      diff[i] += counted * p[i];
    }
  }
}

}  // namespace

void TriangleSmooth(uint8_t* pixels, int32_t w, int32_t h, ptrdiff_t stride, int32_t radius, uint8_t* buffer) {
  if (w <= 0 || h <= 0) return;
  const int64_t r = std::max(radius, 0);
  // Vertical: bands of columns, walked row by row so each step reads whole runs of
  // bytes; every column keeps its own running sum and difference.
  ForEachRowBand(w, h, [&](int32_t x0, int32_t x1) {
    const int32_t n = x1 - x0;
    std::vector<int64_t> sum(static_cast<size_t>(n)), diff(static_cast<size_t>(n));
    auto row = [&](int64_t y) { return pixels + ptrdiff_t(std::clamp<int64_t>(y, 0, h - 1)) * stride + x0; };
    const int64_t s = (r + 1) * (r + 1);
    StartSums(h, r, n, row, sum.data(), diff.data());
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* out = buffer + ptrdiff_t(y) * stride + x0;
      if (y > 0) {
        const uint8_t* next = row(y + r);
        const uint8_t* here = row(y - 1);
        const uint8_t* prev = row(y - r - 2);
        for (int32_t i = 0; i < n; ++i) {
          // diff moves from row y - 2 to y - 1, then the sum from y - 1 to y.
          if (y > 1) diff[size_t(i)] += next[i] - 2 * int64_t(here[i]) + prev[i];
          sum[size_t(i)] += diff[size_t(i)];
        }
      }
      for (int32_t i = 0; i < n; ++i) out[i] = uint8_t(sum[size_t(i)] / s);
    }
  });
  // Horizontal: bands of rows, from the buffer back into the pixels.
  ForEachRowBand(h, w, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* src = buffer + ptrdiff_t(y) * stride;
      uint8_t* dst = pixels + ptrdiff_t(y) * stride;
      SmoothLine(
          w, r, [&](int32_t x) { return int64_t(src[x]); }, [&](int32_t x, int64_t v) { dst[x] = uint8_t(v); });
    }
  });
}
