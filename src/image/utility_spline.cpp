#include "image/utility_spline.h"

#include <algorithm>
#include <vector>

namespace Utility {

void CubicSpline(std::span<const SplinePoint> points, std::span<double> table) {
  std::fill(table.begin(), table.end(), -1.0);

  // Two points at one position would make a segment of length 0 (a division by zero);
  // the later one wins, as it would have overwritten the shared entry anyway.
  std::vector<SplinePoint> pts;
  pts.reserve(points.size());
  for (const SplinePoint& p : points) {
    if (!pts.empty() && pts.back().Position == p.Position) pts.back() = p;
    else pts.push_back(p);
  }
  const size_t n = pts.size();
  if (n < 2) return;

  // Indices 1 .. n as in the usual statement of the tridiagonal solve; 0 is unused.
  auto p = [&](size_t i) { return pts[i - 1].Position; };
  auto v = [&](size_t i) { return float(pts[i - 1].Value); };
  std::vector<float> h(n + 1), d(n + 1), r(n + 1), z(n + 1, 0.0f);
  for (size_t i = 1; i < n; ++i) h[i] = float(int64_t(p(i + 1)) - p(i));
  for (size_t i = 2; i < n; ++i) {
    d[i] = 2 * float(int64_t(p(i + 1)) - p(i - 1));
    r[i] = 6 * ((v(i + 1) - v(i)) / h[i] - (v(i) - v(i - 1)) / h[i - 1]);
  }
  for (size_t i = 2; i + 1 < n; ++i) {
    r[i + 1] -= h[i] * r[i] / d[i];
    d[i + 1] -= h[i] * h[i] / d[i];
  }
  for (size_t i = n - 1; i >= 2; --i) z[i] = (r[i] - h[i] * z[i + 1]) / d[i];

  const int64_t size = int64_t(table.size());
  int64_t lo = size, hi = -1;
  for (size_t i = 1; i < n; ++i) {
    const int64_t from = std::max<int64_t>(p(i), 0);
    const int64_t to = std::min<int64_t>(p(i + 1), size - 1);
    for (int64_t j = from; j <= to; ++j) {
      const float t = float(j - p(i)) / h[i];
      const float value =
          (SplineTerm(1 - t) * z[i] + SplineTerm(t) * z[i + 1]) * (h[i] * h[i]) / 6 + v(i) * (1 - t) + t * v(i + 1);
      table[size_t(j)] = value;
      lo = std::min(lo, j);
      hi = std::max(hi, j);
    }
  }
  if (hi < 0) return;
  std::fill(table.begin(), table.begin() + lo, table[size_t(lo)]);
  std::fill(table.begin() + hi + 1, table.end(), table[size_t(hi)]);
}

}  // namespace Utility
