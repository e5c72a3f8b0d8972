// The curve tables: the natural spline against an independent double-precision solver,
// the pinned preset values, smoothing, pencil strokes, the hit test and the working set
// under drags that leave the box.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "adjust/ui/curves_spline.h"

namespace {

using namespace adjust_ui;

// A natural cubic spline through (x, y) solved in doubles (second derivatives 0 at the
// ends, tridiagonal system), evaluated at every integer between the ends.
std::vector<double> ReferenceSpline(const CurvePoints& pts) {
  const size_t n = pts.size();
  std::vector<double> h(n - 1), m(n, 0.0);
  for (size_t i = 0; i + 1 < n; ++i) h[i] = pts[i + 1].X - pts[i].X;
  if (n > 2) {
    const size_t k = n - 2;
    std::vector<double> a(k), b(k), c(k), r(k);
    for (size_t i = 0; i < k; ++i) {
      a[i] = h[i];
      b[i] = 2 * (h[i] + h[i + 1]);
      c[i] = h[i + 1];
      r[i] = 6 * ((pts[i + 2].Y - pts[i + 1].Y) / h[i + 1] - (pts[i + 1].Y - pts[i].Y) / h[i]);
    }
    for (size_t i = 1; i < k; ++i) {
      const double f = a[i] / b[i - 1];
      b[i] -= f * c[i - 1];
      r[i] -= f * r[i - 1];
    }
    for (size_t i = k; i-- > 0;) m[i + 1] = (r[i] - (i + 1 < k ? c[i] * m[i + 2] : 0)) / b[i];
  }
  std::vector<double> out(256, 0.0);
  for (size_t i = 0; i + 1 < n; ++i)
    for (int l = pts[i].X; l <= pts[i + 1].X; ++l) {
      const double t = (l - pts[i].X) / h[i];
      out[size_t(l)] = (1 - t) * pts[i].Y + t * pts[i + 1].Y +
                       h[i] * h[i] / 6 * ((t * t * t - t) * m[i + 1] + ((1 - t) * (1 - t) * (1 - t) - (1 - t)) * m[i]);
    }
  return out;
}

CurveTable Build(const CurvePoints& pts) {
  CurveTable t{};
  BuildCurveTable(pts, t);
  return t;
}

TEST(CurveSpline, DefaultIsTheIdentityAndPinnedPresetsHoldTheirValues) {
  const CurveTable id = Build(DefaultCurvePoints());
  for (int i = 0; i < 256; ++i) EXPECT_EQ(id[size_t(i)], i);

  struct Pin { int preset, x, y; };
  const Pin pins[] = {{9, 0, 255},   {9, 127, 127}, {9, 255, 0},   {9, 64, 190},  {9, 192, 62},
                      {4, 64, 44},   {4, 128, 99},  {4, 130, 101}, {4, 192, 172}, {6, 64, 81},
                      {6, 103, 125}, {6, 128, 150}, {6, 192, 207}, {14, 0, 255},  {14, 128, 0},
                      {14, 255, 255}};
  for (const Pin& p : pins) {
    const CurveTable t = Build((*CurvePreset(p.preset))[0]);
    EXPECT_EQ(t[size_t(p.x)], p.y) << "preset " << p.preset << " at " << p.x;
  }
}

TEST(CurveSpline, EveryPresetCurveIsTheNaturalSplineWithinOne) {
  for (int index = 0; index <= 14; ++index) {
    const auto preset = CurvePreset(index);
    if (!preset) continue;
    for (const CurvePoints& pts : *preset) {
      const CurveTable t = Build(pts);
      const std::vector<double> ref = ReferenceSpline(pts);
      for (int l = pts.front().X; l <= pts.back().X; ++l) {
        const double want = std::clamp(ref[size_t(l)], 0.0, 255.0);
        EXPECT_NEAR(t[size_t(l)], want, 1.0) << "preset " << index << " at " << l;
        EXPECT_GE(t[size_t(l)], 0);
        EXPECT_LE(t[size_t(l)], 255);
      }
    }
  }
  // Beyond the end points the table holds the end values.
  const CurveTable red2 = Build((*CurvePreset(2))[1]);
  EXPECT_EQ(red2[0], 255);
  EXPECT_EQ(red2[255], 0);
  EXPECT_EQ(CurvePreset(16), std::nullopt);
  EXPECT_EQ(CurvePreset(1), std::nullopt);
}

TEST(CurveSpline, SmoothingAStepAndAPencilStroke) {
  CurveTable step{};
  for (int i = 128; i < 256; ++i) step[size_t(i)] = 255;
  const CurveTable s = Smoothed(step);
  EXPECT_EQ(s[107], 0);
  EXPECT_EQ(s[108], 6);
  EXPECT_EQ(s[147], 249);
  EXPECT_EQ(s[148], 255);

  CurveTable t = Build(DefaultCurvePoints());
  PencilStroke(t, 10, 200, 20, 100);
  for (int l = 10; l <= 20; ++l) EXPECT_EQ(t[size_t(l)], 200 - 10 * (l - 10));
  EXPECT_EQ(t[9], 9);
  EXPECT_EQ(t[21], 21);
  // Beyond the box: the stroke stays within the table and its values.
  PencilStroke(t, 250, 10, 900.0, -400.0);
  EXPECT_EQ(t[255], 0);
  PencilStroke(t, 3, 3, -50.0, 999.0);
  EXPECT_EQ(t[0], 255);
  const CurvePoints nine = PointsFromTable(t);
  ASSERT_EQ(nine.size(), 9u);
  EXPECT_EQ(nine[1].X, 31);
  EXPECT_EQ(nine[1].Y, t[31]);
}

TEST(CurveSpline, HitTestFindsPointsThenTheCurve) {
  const CurvePoints pts = DefaultCurvePoints();
  const CurveTable t = Build(pts);
  EXPECT_EQ(HitTest(pts, t, 129, 128), 2);
  EXPECT_EQ(HitTest(pts, t, 140, 140), 0);  // 12 beside: on the curve
  EXPECT_EQ(HitTest(pts, t, 116, 116), 0);
  EXPECT_EQ(HitTest(pts, t, 60, 90), -1);  // 30 above the curve
  EXPECT_EQ(HitTest(pts, t, 60, 89), 0);
}

TEST(CurveSpline, PointsAreAddedInOrderUpToThirtyTwoAndEndsStay) {
  CurvePoints pts = DefaultCurvePoints();
  pts[0].Selected = true;
  ASSERT_TRUE(InsertPoint(pts, 64, 70, false));
  EXPECT_EQ(pts[1].X, 64);
  EXPECT_TRUE(pts[1].Selected);
  EXPECT_FALSE(pts[0].Selected);
  for (int x = 1; pts.size() < kMaxCurvePoints; ++x) ASSERT_TRUE(InsertPoint(pts, 140 + x, 140, true));
  EXPECT_FALSE(InsertPoint(pts, 200, 200, false));
  EXPECT_EQ(pts.size(), kMaxCurvePoints);
  DeletePoint(pts, 1);
  DeletePoint(pts, int32_t(pts.size()));
  EXPECT_EQ(pts.size(), kMaxCurvePoints);
  DeletePoint(pts, 2);
  EXPECT_EQ(pts.size(), kMaxCurvePoints - 1);
  for (const CurvePoint& p : pts) EXPECT_FALSE(p.Selected);
}

TEST(CurveSpline, TheWorkingSetStaysInsideTheBoxAndIncreasing) {
  // The first point dragged right stops 4 before the next unselected one, and below
  // the box keeps output 0.
  CurvePoints pts = DefaultCurvePoints();
  pts[0] = {200, -40, true};
  CurvePoints w = WorkingSet(pts);
  EXPECT_EQ(w[0].X, 124);
  EXPECT_EQ(w[0].Y, 0);
  // An inner point dragged above the box or onto a neighbour leaves the set.
  pts = DefaultCurvePoints();
  pts[1] = {128, 300, true};
  EXPECT_EQ(WorkingSet(pts).size(), 2u);
  pts[1] = {252, 200, true};
  EXPECT_EQ(WorkingSet(pts).size(), 2u);
  // A whole group dragged far out: every X within 0..255 and strictly increasing, so
  // the spline has no empty interval.
  for (int dx : {-600, 600}) {
    pts = DefaultCurvePoints();
    for (CurvePoint& p : pts) {
      p.Selected = true;
      p.X += dx;
    }
    CurveTable t{};
    w = BuildCurveTable(pts, t);
    for (size_t k = 0; k < w.size(); ++k) {
      EXPECT_GE(w[k].X, 0);
      EXPECT_LE(w[k].X, 255);
      if (k) {
        EXPECT_GT(w[k].X, w[k - 1].X);
      }
    }
    for (int v : t) EXPECT_TRUE(v >= 0 && v <= 255);
  }
}

}  // namespace
