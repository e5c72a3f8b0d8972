/*
 * Turns curve points into a 256-entry tone table and edits both forms. BuildCurveTable first
 * reduces the stored list to a valid working set and then runs a cubic spline through it. HitTest,
 * InsertPoint and DeletePoint work on the stored list, and after a change the table must be built
 * again. PencilStroke and Smoothed work on tables directly, and PointsFromTable leads back from a
 * table to points.
 */
#include "adjust/ui/curves_spline.h"

#include <algorithm>
#include <cmath>

#include "base/pixel_math.h"

namespace adjust_ui {

namespace {

int32_t Clamp255(int32_t v) { return std::clamp(v, 0, 255); }

// Zero at t = 0 and t = 1, so the curvature part vanishes at both ends of an interval and the
// curve passes exactly through its points.
double SplineTerm(double t) { return t * t * t - t; }

CurvePoints Unselected(std::initializer_list<std::pair<int32_t, int32_t>> xy) {
  CurvePoints out;
  for (const auto& [x, y] : xy) out.push_back({x, y, false});
  return out;
}

}  // namespace

CurvePoints DefaultCurvePoints() { return Unselected({{0, 0}, {128, 128}, {255, 255}}); }

// Works on copies: a point dragged out of range is left out of the result but stays in the stored
// list, so it can return when dragged back.
CurvePoints WorkingSet(const CurvePoints& list) {
  const size_t n = list.size();
  if (n == 0) return DefaultCurvePoints();
  CurvePoint first = list.front();
  if (first.Selected) {
    first.Y = Clamp255(first.Y);
    first.X = std::max(first.X, 0);
    for (size_t k = 1; k < n; ++k)
      if (!list[k].Selected) {
        // A dragged first point keeps at least 4 units before the nearest unselected one: with
        // that at 100, a first point at 98 is put back to 96. The last point is held the same way
        // from the other side.
        if (first.X >= list[k].X - 4) first.X = list[k].X - 4;
        break;
      }
  }
  CurvePoint last = list.back();
  if (n > 1 && last.Selected) {
    last.Y = Clamp255(last.Y);
    last.X = std::min(last.X, 255);
    for (size_t k = n - 1; k-- > 0;)
      if (!list[k].Selected) {
        if (list[k].X + 4 >= last.X) last.X = list[k].X + 4;
        break;
      }
  }
  // The ends stay in the box and apart, whatever a group drag did to them.
  first.X = Clamp255(first.X);
  first.Y = Clamp255(first.Y);
  if (n == 1) return {first};
  // If both ends land on 0, last becomes 1 and first stays 0, so the spline never divides by a
  // zero width.
  last.X = std::max(Clamp255(last.X), 1);
  last.Y = Clamp255(last.Y);
  first.X = std::min(first.X, last.X - 1);

  CurvePoints out{first};
  for (size_t k = 1; k + 1 < n; ++k) {
    const CurvePoint& p = list[k];
    if (p.Selected) {
      bool keep = p.Y >= 0 && p.Y <= 255;
      // A selected point must lie more than 4 units from each unselected point and on its proper
      // side: after one at 100, 104 is dropped and 105 kept. Selected points aren't measured
      // against each other here.
      for (size_t j = 0; keep && j < n; ++j)
        if (j != k && !list[j].Selected) keep = j < k ? list[j].X + 4 < p.X : list[j].X - 4 > p.X;
      if (!keep) continue;
    }
    // Strictly increasing in X, so no interval of the spline is empty.
    if (p.X <= out.back().X || p.X >= last.X) continue;
    out.push_back(p);
  }
  out.push_back(last);
  return out;
}

// Natural cubic spline: the curvature p is zero at both end points, and a tridiagonal system gives
// the rest. X must be strictly increasing, because the interval widths u are divisors. The default
// points have equal slopes on both sides, so w and p are zero and the table is the identity.
void SplineTable(const CurvePoints& pts, CurveTable& t) {
  const size_t m = pts.size();
  if (m == 0) return;
  if (m == 1) {
    t.fill(Clamp255(pts[0].Y));
    return;
  }
  // 1-based as the elimination is written; slot 0 unused.
  std::vector<int32_t> x(m + 1), y(m + 1), d(m + 1, 0), u(m + 1, 0);
  std::vector<float> w(m + 1, 0), p(m + 1, 0);
  for (size_t k = 1; k <= m; ++k) {
    x[k] = pts[k - 1].X;
    y[k] = pts[k - 1].Y;
  }
  for (size_t k = 2; k < m; ++k) d[k] = 2 * (x[k + 1] - x[k - 1]);
  for (size_t k = 1; k < m; ++k) u[k] = x[k + 1] - x[k];
  for (size_t k = 2; k < m; ++k)
    w[k] = float(6.0 * (double(y[k + 1] - y[k]) / u[k] - double(y[k] - y[k - 1]) / u[k - 1]));
  // Forward elimination, followed by back substitution from the last inner point. The diagonal d
  // is an integer and is rounded at each step, so making it floating point could shift table
  // entries.
  for (size_t k = 2; k + 1 < m; ++k) {
    w[k + 1] = float(double(w[k + 1]) - double(w[k]) * u[k] / d[k]);
    d[k + 1] = int32_t(RoundHalfEven(double(d[k + 1]) - double(u[k]) * u[k] / d[k]));
  }
  for (size_t k = m - 1; k >= 2; --k) p[k] = float((double(w[k]) - double(u[k]) * p[k + 1]) / d[k]);

  int32_t lowest = 256, highest = -1;
  for (size_t k = 1; k < m; ++k) {
    for (int32_t l = x[k]; l <= x[k + 1]; ++l) {
      if (l < 0 || l > 255) continue;
      const double tt = double(l - x[k]) / u[k];
      const double v = (SplineTerm(tt) * p[k + 1] + SplineTerm(1 - tt) * p[k]) * double(u[k]) * u[k] *
                           0.166666666666667 +
                       (1 - tt) * y[k] + tt * y[k + 1];
      // The first clamp keeps the value small enough for the integer conversion, the second brings
      // it into the table's range: 300 becomes 256 and then 255.
      t[size_t(l)] = Clamp255(int32_t(RoundHalfEven(std::clamp(v, -1.0, 256.0))));
      lowest = std::min(lowest, l);
      highest = std::max(highest, l);
    }
  }
  if (highest < 0) return;
  // Outside the end points the curve is flat: with a first point at (33, 255), entries 0 to 32 all
  // become 255.
  for (int32_t l = 0; l < lowest; ++l) t[size_t(l)] = t[size_t(lowest)];
  for (int32_t l = highest + 1; l < 256; ++l) t[size_t(l)] = t[size_t(highest)];
}

// Returns the points the table was really built from, which may be fewer than those in the list.
CurvePoints BuildCurveTable(const CurvePoints& list, CurveTable& t) {
  CurvePoints working = WorkingSet(list);
  SplineTable(working, t);
  return working;
}

// Gives the 1-based number of the first point that matches, 0 for the curve itself and -1 for
// neither. A point at (128, 128) is hit at x 137 but no longer at 138.
int32_t HitTest(const CurvePoints& list, const CurveTable& t, int32_t x, int32_t y) {
  for (size_t k = 0; k < list.size(); ++k)
    if (std::abs(list[k].X - x) < 10 && std::abs(list[k].Y - y) < 30) return int32_t(k + 1);
  return std::abs(t[size_t(Clamp255(x))] - y) < 30 ? 0 : -1;
}

bool InsertPoint(CurvePoints& list, int32_t x, int32_t y, bool keepSelection) {
  if (list.size() >= kMaxCurvePoints) return false;
  if (!keepSelection)
    for (CurvePoint& q : list) q.Selected = false;
  // Keeps the list ordered by X; a point with an X already present goes after the existing one.
  auto at = std::find_if(list.begin(), list.end(), [x](const CurvePoint& q) { return q.X > x; });
  list.insert(at, CurvePoint{x, y, true});
  return true;
}

void DeletePoint(CurvePoints& list, int32_t index) {
  // The index is 1-based as from HitTest. The first and last points can't be deleted, and 0 and -1
  // are refused too.
  if (index <= 1 || size_t(index) >= list.size()) return;
  list.erase(list.begin() + (index - 1));
  for (CurvePoint& q : list) q.Selected = false;
}

// Fills each entry between two pointer positions, so a fast stroke leaves no gaps: from (10, 100)
// to (14, 120), entries 10 to 14 become 100, 105, 110, 115 and 120.
void PencilStroke(CurveTable& t, int32_t lastX, int32_t lastY, double x, double y) {
  lastX = Clamp255(lastX);
  lastY = Clamp255(lastY);
  x = std::clamp(x, 0.0, 255.0);
  y = std::clamp(y, 0.0, 255.0);
  const int32_t to = int32_t(RoundHalfEven(x));
  const int32_t step = x > lastX ? 1 : -1;
  for (int32_t l = lastX;; l += step) {
    const double v = x == lastX ? lastY : lastY + (l - lastX) / (x - lastX) * (y - lastY);
    t[size_t(l)] = Clamp255(int32_t(RoundHalfEven(v)));
    if (l == to) break;
  }
}

// Averages up to 41 neighbours; the window shrinks at the borders, so entry 0 is the mean of
// entries 0 to 20. A separate output keeps smoothed values out of later sums.
CurveTable Smoothed(const CurveTable& t) {
  CurveTable out{};
  for (int32_t i = 0; i < 256; ++i) {
    int64_t sum = 0;
    int32_t count = 0;
    for (int32_t j = std::max(0, i - 20); j <= std::min(255, i + 20); ++j) {
      sum += t[size_t(j)];
      ++count;
    }
    out[size_t(i)] = int32_t(RoundHalfEven(double(sum) / count));
  }
  return out;
}

CurvePoints PointsFromTable(const CurveTable& t) {
  CurvePoints out;
  for (int32_t x : {0, 31, 63, 95, 127, 159, 191, 223, 255}) out.push_back({x, t[size_t(x)], false});
  return out;
}

// A name's position is the index CurvePreset takes, so the two must change together. Empty names
// are separators.
const std::vector<const char*>& CurvePresetNames() {
  static const std::vector<const char*> names = {
      "默认值",          "",          "彩色负片(RGB)", "反冲(RGB)", "较暗(RGB)",
      "增加对比度(RGB)", "较亮(RGB)", "线性对比度(RGB)", "中对比度(RGB)", "负片(RGB)",
      "强对比度(RGB)",   "",          "指数(RGB)",     "对数(RGB)", "太阳(RGB)",
      "",                "自定(RGB)"};
  return names;
}

// The composite list comes first, then one list for each colour channel. Separators, the last name
// (16) and unknown indexes give no value.
std::optional<std::array<CurvePoints, 4>> CurvePreset(int32_t index) {
  const CurvePoints id = Unselected({{0, 0}, {127, 127}, {255, 255}});
  auto composite = [&](CurvePoints c) { return std::array<CurvePoints, 4>{std::move(c), id, id, id}; };
  switch (index) {
    case 0: {
      const CurvePoints d = DefaultCurvePoints();
      return std::array<CurvePoints, 4>{d, d, d, d};
    }
    // These lists fall from 255 to 0 and end inside the range, so inputs beyond them stay flat:
    // the first colour channel gives 0 from 185 up.
    case 2:
      return std::array<CurvePoints, 4>{id, Unselected({{33, 255}, {119, 127}, {185, 0}}),
                                        Unselected({{28, 255}, {77, 127}, {132, 0}}),
                                        Unselected({{25, 255}, {60, 127}, {108, 0}})};
    case 3:
      return std::array<CurvePoints, 4>{id, Unselected({{0, 0}, {64, 40}, {128, 125}, {175, 190}, {255, 255}}),
                                        Unselected({{0, 0}, {64, 48}, {97, 128}, {190, 208}, {255, 208}}),
                                        Unselected({{0, 0}, {59, 24}, {181, 223}, {255, 255}})};
    case 4: return composite(Unselected({{0, 0}, {130, 101}, {255, 255}}));
    case 5: return composite(Unselected({{0, 0}, {38, 17}, {212, 231}, {231, 250}, {255, 255}}));
    case 6: return composite(Unselected({{0, 0}, {103, 125}, {255, 255}}));
    case 7: return composite(Unselected({{0, 0}, {78, 73}, {177, 182}, {255, 255}}));
    case 8: return composite(Unselected({{0, 0}, {73, 56}, {163, 164}, {255, 255}}));
    case 9: return composite(Unselected({{0, 255}, {127, 127}, {255, 0}}));
    case 10: return composite(Unselected({{0, 0}, {76, 49}, {175, 188}, {255, 255}}));
    case 12:
      return composite(Unselected({{0, 0}, {31, 147}, {63, 193}, {95, 210}, {127, 223}, {159, 233}, {191, 242},
                                   {223, 249}, {255, 255}}));
    case 13:
      return composite(Unselected(
          {{0, 0}, {31, 4}, {63, 16}, {95, 35}, {127, 63}, {159, 100}, {191, 145}, {223, 197}, {255, 255}}));
    case 14:
      return composite(Unselected({{0, 255}, {32, 191}, {64, 127}, {93, 63}, {128, 0}, {163, 63}, {192, 127},
                                   {224, 191}, {255, 255}}));
    default: return std::nullopt;
  }
}

}  // namespace adjust_ui
