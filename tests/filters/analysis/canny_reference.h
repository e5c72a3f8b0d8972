/*
 * Replaces a grey plane by its edge picture, in place. Canny first smooths the plane, whole
 * columns and then whole rows through SmoothLine, and takes its differences from the smoothed
 * bytes. Lengths and marks sit in planes packed at w a row, while p keeps its stride. A mark goes
 * from 0 to 128 when a pixel survives suppression and to 255 when the flood reaches it. The
 * thresholds come from the survivors' histogram, so suppression must end first.
 */
#pragma once
// The edge tracer as it was first written, step by step over whole planes: the
// smoothing's running sums in 64 bits, the differences' lengths from a table, the
// suppression interpolated in double precision, the hysteresis breadth first. The
// banded tracer must give its bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/pixel_math.h"

namespace cannyref {

// One line of n samples read through at(i), smoothed into put(i, v).
template <class At, class Put>
void SmoothLine(int32_t n, int64_t r, At at, Put put) {
  // The weights are r + 1 - |k| and add up to (r + 1)^2: for r = 1 they are 1, 2, 1 and s is 4.
  const int64_t s = (r + 1) * (r + 1);
  const int64_t first = at(0), last = at(n - 1);
  // Places before the line count as the first sample, so it carries the centre weight and the
  // whole left half.
  int64_t sum = first * (r * (r + 1) / 2 + (r + 1));
  const int64_t inside = std::min<int64_t>(r, n - 1);
  for (int64_t k = 1; k <= inside; ++k) sum += (r + 1 - k) * at(int32_t(k));
  if (r >= n) sum += last * ((r - n + 1) * (r - n + 2) / 2);
  // diff is what the sum gains on the next step: the r + 1 samples ahead less the r + 1 up to
  // here. For 0, 8, 8 and r = 1 the sum starts at 8, diff is 16, and the next sum of 24 gives 6.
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

// Columns first into a copy, then rows back; a negative radius counts as 0.
inline void TriangleSmooth(uint8_t* p, int32_t w, int32_t h, ptrdiff_t stride, int32_t radius) {
  const int64_t r = std::max(radius, 0);
  // SmoothLine reads samples again after writing their results, so source and target must differ.
  std::vector<uint8_t> columns(size_t(w) * size_t(h));
  for (int32_t x = 0; x < w; ++x)
    SmoothLine(
        h, r, [&](int32_t y) { return int64_t(p[ptrdiff_t(y) * stride + x]); },
        [&](int32_t y, int64_t v) { columns[size_t(y) * size_t(w) + size_t(x)] = uint8_t(v); });
  for (int32_t y = 0; y < h; ++y)
    SmoothLine(
        w, r, [&](int32_t x) { return int64_t(columns[size_t(y) * size_t(w) + size_t(x)]); },
        [&](int32_t x, int64_t v) { p[ptrdiff_t(y) * stride + x] = uint8_t(v); });
}

// The whole tracer on a grey plane: edges 255, everything else 0.
inline void Canny(uint8_t* p, int32_t w, int32_t h, ptrdiff_t stride, int32_t radius, int32_t ratioHigh,
                  int32_t ratioLow) {
  constexpr uint8_t kCandidate = 128, kEdge = 255;
  TriangleSmooth(p, w, h, stride, radius);
  const size_t n = size_t(w) * size_t(h);
  std::vector<int32_t> m(n);
  std::vector<uint8_t> e(n, 0);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = p + ptrdiff_t(y) * stride;
    const uint8_t* up = p + ptrdiff_t(std::max(y - 1, 0)) * stride;
    const uint8_t* down = p + ptrdiff_t(std::min(y + 1, h - 1)) * stride;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t gx = row[std::min(x + 1, w - 1)] - row[std::max(x - 1, 0)];
      const int32_t gy = down[x] - up[x];
      m[size_t(y) * size_t(w) + size_t(x)] = int32_t(std::lround(std::sqrt(double(gx * gx + gy * gy))));
    }
  }
  // The border gets no mark, so the eight neighbours can be read without bounds checks.
  for (int32_t y = 1; y + 1 < h; ++y) {
    const uint8_t* row = p + ptrdiff_t(y) * stride;
    const uint8_t* up = row - stride;
    const uint8_t* down = row + stride;
    for (int32_t x = 1; x + 1 < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x), W = size_t(w);
      const int32_t mag = m[i];
      if (mag == 0) continue;
      const int32_t gx = row[x + 1] - row[x - 1], gy = down[x] - up[x];
      double weight;
      int32_t g1, g2, g3, g4;
      // The neighbours along the steeper axis are blended with the diagonal ones on the gradient's
      // line. With gx = 30 and gy = 60 the weight is 0.5, so 40 above and 50 above left give t1 =
      // 45.
      if (std::abs(gy) > std::abs(gx)) {
        weight = std::fabs(double(gx) / gy);
        g2 = m[i - W];
        g4 = m[i + W];
        g1 = gx * gy > 0 ? m[i - W - 1] : m[i - W + 1];
        g3 = gx * gy > 0 ? m[i + W + 1] : m[i + W - 1];
      } else {
        // gx cannot be 0 here: gy would be 0 too, and a length of 0 was skipped above.
        weight = std::fabs(double(gy) / gx);
        g2 = m[i + 1];
        g4 = m[i - 1];
        g1 = gx * gy > 0 ? m[i + W + 1] : m[i - W + 1];
        g3 = gx * gy > 0 ? m[i - W - 1] : m[i + W - 1];
      }
      const double t1 = std::nearbyint((1 - weight) * g2 + weight * g1);
      const double t2 = std::nearbyint((1 - weight) * g4 + weight * g3);
      if (mag >= t1 && mag >= t2) e[i] = kCandidate;
    }
  }
  // Two differences of 255 give a length of 361 at most, so 1024 bins are enough.
  std::array<int64_t, 1024> histogram{};
  for (size_t i = 0; i < n; ++i)
    if (e[i] == kCandidate) ++histogram[size_t(m[i])];
  int64_t total = 0;
  for (int64_t c : histogram) total += c;
  // Of 200 candidates at 80 percent, high becomes the smallest length with at least 160 of them at
  // or below it.
  const int64_t count = RoundHalfEven64(double(ratioHigh) * double(total) / 100);
  int32_t high = 0;
  int64_t running = 0;
  for (int32_t k = 0; k < 1024; ++k) {
    running += histogram[size_t(k)];
    if (running >= count) {
      high = k;
      break;
    }
  }
  if (total == 0) high = 0;
  const int32_t low = RoundHalfEven(double(ratioLow) * high / 100);
  std::vector<int32_t> queue(n);
  for (size_t start = 0; start < n; ++start) {
    if (e[start] != kCandidate || m[start] < high) continue;
    e[start] = kEdge;
    size_t head = 0, tail = 0;
    queue[tail++] = int32_t(start);
    while (head < tail) {
      const int32_t cx = queue[head] % w, cy = queue[head] / w;
      ++head;
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const int32_t nx = cx + dx, ny = cy + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
          const size_t k = size_t(ny) * size_t(w) + size_t(nx);
          if (e[k] != kCandidate || m[k] < low) continue;
          // Marking before queueing lets a pixel enter only once, so n slots are enough.
          e[k] = kEdge;
          queue[tail++] = int32_t(k);
        }
    }
  }
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      p[ptrdiff_t(y) * stride + x] = e[size_t(y) * size_t(w) + size_t(x)] == kEdge ? kEdge : 0;
}

}  // namespace cannyref
