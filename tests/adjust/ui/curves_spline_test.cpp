// The curve tables: the natural spline against values stored from an independent solver,
// the pinned preset values, smoothing, pencil strokes, the hit test and the working set
// under drags that leave the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adjust/ui/curves_spline.h"

namespace {

using namespace adjust_ui;

// One stored spline: its points and the exact values from the first X to the last.
struct StoredSpline {
  std::string Name;
  CurvePoints Points;
  std::vector<double> Values;
};

// Natural cubic splines solved in doubles by numpy (tests/fixtures/adjust/curve_splines.py).
std::vector<StoredSpline> StoredSplines() {
  std::ifstream in(std::string(TL_FIXTURES_DIR) + "/adjust/curve_splines.txt");
  std::vector<StoredSpline> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "case") {
      out.emplace_back();
      std::getline(words >> std::ws, out.back().Name);
    } else if (key == "points" && !out.empty()) {
      int x = 0, y = 0;
      char comma = 0;
      while (words >> x >> comma >> y) out.back().Points.push_back({x, y, false});
    } else if (key == "values" && !out.empty()) {
      for (double v; words >> v;) out.back().Values.push_back(v);
    }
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
  const std::vector<StoredSpline> stored = StoredSplines();
  ASSERT_GE(stored.size(), 20u);
  for (const StoredSpline& s : stored) {
    SCOPED_TRACE(s.Name);
    ASSERT_GE(s.Points.size(), 2u);
    ASSERT_EQ(s.Values.size(), size_t(s.Points.back().X - s.Points.front().X + 1));
    // The stored presets are the lists the dialog holds.
    int preset = 0, list = 0;
    if (std::sscanf(s.Name.c_str(), "preset %d %d", &preset, &list) == 2) {
      const auto lists = CurvePreset(preset);
      ASSERT_TRUE(lists);
      const CurvePoints& held = (*lists)[size_t(list)];
      ASSERT_EQ(held.size(), s.Points.size());
      for (size_t k = 0; k < held.size(); ++k) {
        EXPECT_EQ(held[k].X, s.Points[k].X);
        EXPECT_EQ(held[k].Y, s.Points[k].Y);
      }
    }
    const CurveTable t = Build(s.Points);
    for (int l = s.Points.front().X; l <= s.Points.back().X; ++l) {
      const double want = std::clamp(s.Values[size_t(l - s.Points.front().X)], 0.0, 255.0);
      EXPECT_NEAR(t[size_t(l)], want, 1.0) << "at " << l;
    }
    for (int v : t) EXPECT_TRUE(v >= 0 && v <= 255);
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
