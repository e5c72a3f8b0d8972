/*
 * Checks the table filled by CubicSpline against lines and curves with known values, then the
 * inputs that give no curve, repeat a position or reach past the table. The tests get their table
 * from one helper, which fills it with a marker value before the call. A point is written as value
 * first, table index second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image/utility_spline.h"

namespace {

using Utility::SplinePoint;

std::vector<double> Curve(const std::vector<SplinePoint>& points, size_t size = 256) {
  // The odd start value makes an entry that CubicSpline leaves unwritten show up as a wrong
  // result.
  std::vector<double> table(size, 12345.0);
  Utility::CubicSpline(points, table);
  return table;
}

TEST(UtilitySpline, TwoPointsGiveTheStraightLine) {
  const auto t = Curve({{0, 0}, {255, 255}});
  for (int j = 0; j < 256; ++j) EXPECT_NEAR(t[size_t(j)], j, 1e-4) << j;
}

TEST(UtilitySpline, CollinearPointsStayOnTheLine) {
  // The point {50, 100} puts the value 50 at index 100, so entry j must be j / 2. The check ends
  // at 200, the last point's position.
  const auto t = Curve({{0, 0}, {50, 100}, {100, 200}});
  for (int j = 0; j <= 200; ++j) EXPECT_NEAR(t[size_t(j)], j / 2.0, 1e-4) << j;
}

TEST(UtilitySpline, NaturalSplineThroughFourPoints) {
  // Values of the natural cubic spline through these points, solved in double precision.
  const auto t = Curve({{0, 0}, {100, 64}, {60, 128}, {255, 255}});
  const struct { int j; double v; } samples[] = {{0, 0.0}, {32, 65.965454}, {64, 100.0}, {100, 80.910860},
                                                 {128, 60.0}, {200, 128.573403}, {255, 255.0}};
  for (const auto& s : samples) EXPECT_NEAR(t[size_t(s.j)], s.v, 2e-3) << s.j;
}

TEST(UtilitySpline, EndsAreHeldOutsideTheFirstAndLastPoint) {
  const auto t = Curve({{30, 10}, {90, 100}, {50, 200}});
  EXPECT_NEAR(t[10], 30, 1e-4);
  EXPECT_NEAR(t[200], 50, 1e-4);
  // The comparison is exact because entries before the first point and after the last repeat the
  // end value; they do not continue the slope.
  for (int j = 0; j < 10; ++j) EXPECT_EQ(t[size_t(j)], t[10]);
  for (int j = 201; j < 256; ++j) EXPECT_EQ(t[size_t(j)], t[200]);
}

TEST(UtilitySpline, NoCurveLeavesMinusOne) {
  // A curve needs two different positions. None, one, and two points that share position 10 all
  // fill the table with -1.
  for (const auto& points : std::vector<std::vector<SplinePoint>>{{}, {{40, 10}}, {{40, 10}, {80, 10}}}) {
    const auto t = Curve(points);
    for (const double v : t) ASSERT_EQ(v, -1.0);
  }
}

TEST(UtilitySpline, RepeatedPositionsCountOnceWithTheLastPoint) {
  // Positions must differ, since a spline divides by the gap between neighbours. At position 50
  // the later value 30 wins over 10, so both tables are identical.
  const auto withRepeat = Curve({{0, 0}, {10, 50}, {30, 50}, {100, 100}});
  const auto without = Curve({{0, 0}, {30, 50}, {100, 100}});
  EXPECT_EQ(withRepeat, without);
  for (const double v : withRepeat) ASSERT_TRUE(std::isfinite(v));
}

TEST(UtilitySpline, PointsBeyondTheTableWriteOnlyInside) {
  const auto t = Curve({{0, -50}, {255, 300}}, 256);
  // The line from (-50, 0) to (300, 255), held nowhere: every entry lies on it.
  for (int j = 0; j < 256; ++j) EXPECT_NEAR(t[size_t(j)], (j + 50) * 255.0 / 350.0, 1e-3) << j;
}

TEST(UtilitySpline, SplineTerm) {
  // Both samples fit x cubed minus x: 8 - 2 = 6 and 0.125 - 0.5 = -0.375.
  EXPECT_FLOAT_EQ(Utility::SplineTerm(2.0f), 6.0f);
  EXPECT_FLOAT_EQ(Utility::SplineTerm(0.5f), -0.375f);
}

}  // namespace
