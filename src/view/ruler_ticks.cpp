/*
 * Works out the ticks of a ruler as plain data. ZoomBand turns a zoom factor into a band, the band
 * plus 10 selects the spacings in the tables from InitRulerTickTables, and RulerTicks lists the
 * ticks for those spacings in rising order of their numbers.
 */
#include "view/ruler_ticks.h"

#include <cmath>

#include "view/zoom_levels.h"

namespace view {

RulerTickTables InitRulerTickTables() {
  // Columns per band from -10 to 10: long (numbered), medium, short.
  static constexpr int32_t kNone = kNoMediumTicks;
  static constexpr int32_t kTable[21][3] = {
      {2000, 1000, 500}, {1000, 500, 100}, {1000, 500, 100}, {500, kNone, 100}, {500, 100, 50},
      {200, 100, 50},    {200, 100, 20},   {100, kNone, 20}, {100, 50, 10},     {50, kNone, 10},
      {50, 10, 5},       {20, 10, 5},      {20, 10, 2},      {10, 10, 2},       {10, 5, 1},
      {10, 5, 1},        {5, kNone, 1},    {5, kNone, 1},    {5, kNone, 1},     {5, kNone, 1},
      {2, kNone, 1}};
  RulerTickTables t;
  for (size_t i = 0; i < 21; ++i) {
    t.MajorTickSpacing[i] = kTable[i][0];
    t.MediumTickSpacing[i] = kTable[i][1];
    t.MinorTickSpacing[i] = kTable[i][2];
  }
  return t;
}

int32_t ZoomBand(double z) {
  for (int b = -10; b <= 9; ++b) {
    if (StartUp::ZoomLevel(b) <= z && z < StartUp::ZoomLevel(b + 1)) return b;
  }
  return z >= StartUp::ZoomLevel(10) ? 10 : -10;
}

namespace {

// Largest k >= 0 with base + k * step <= limit (or base - k * step >= limit when
// going down); -1 when even k = 0 lies beyond.
int64_t LastStep(double base, double step, double limit, bool up) {
  if (up ? base > limit : base < limit) return -1;
  // Rounding can leave the floored quotient one step off, so the loops below settle k with the
  // same arithmetic that later places the ticks. The step must be above zero, which RulerTicks
  // checks.
  int64_t k = int64_t(std::floor((up ? limit - base : base - limit) / step));
  auto inside = [&](int64_t n) { return up ? base + double(n) * step <= limit : base - double(n) * step >= limit; };
  while (k > 0 && !inside(k)) --k;
  while (inside(k + 1)) ++k;
  return k;
}

int64_t CeilToMultiple(int64_t v, int64_t m) {
  // Division truncates toward zero, so a negative quotient is already rounded up: v -7 with m 5
  // gives -1 and thus -5, while v 7 gives 1, which is raised to 2 and thus 10.
  const int64_t q = v / m;
  return (q * m >= v ? q : q + 1) * m;
}

}  // namespace

std::vector<RulerTick> RulerTicks(double start, int64_t first, double z, int32_t length, int32_t major,
                                  int32_t medium, int32_t minor) {
  std::vector<RulerTick> ticks;
  if (!(z > 0) || minor <= 0 || major <= 0) return ticks;
  const int64_t right = LastStep(start, z, length, true);
  const int64_t left = LastStep(start, z, 0, false);
  if (right < 0 && left < 0) return ticks;
  // Position `start` itself belongs to whichever loop reaches it.
  const int64_t lo = first - (left < 0 ? 0 : left);
  const int64_t hi = first + (right < 0 ? 0 : right);
  for (int64_t n = CeilToMultiple(lo, minor); n <= hi; n += minor) {
    RulerTick t;
    // Each position is computed afresh from start, so rounding errors do not add up along the
    // ruler.
    t.X = n >= first ? start + double(n - first) * z : start - double(first - n) * z;
    t.Number = int32_t(n);
    // The long spacing is tested first because its multiples can be multiples of the medium one
    // too: with 100, 50 and 10, number 200 is long, 150 medium and 160 short.
    if (n % major == 0) t.Kind = TickKind::Long;
    else if (medium != kNoMediumTicks && n % medium == 0) t.Kind = TickKind::Medium;
    else t.Kind = TickKind::Short;
    ticks.push_back(t);
  }
  return ticks;
}

}  // namespace view
