/*
 * Edits a curve through up to 16 points that gives an x for each row, and keeps its table and
 * picture in step with the points. The points are the source: each change to them must be followed
 * by ComputeShearValues before DrawShearCurve, which draws the line from the table and the squares
 * from the points. The editor's press selects or adds a point, its drags move that selection, and
 * its release may delete it. All three work on the caller's ShearCurveState by reference, so the
 * state and the box must outlive the editor.
 */
#include "filterui/no_preview_shear_curve.h"

#include <algorithm>
#include <span>

#include <QPainter>

#include "adjust/ui/picture_box.h"
#include "base/pixel_math.h"
#include "filterui/box_pointer.h"
#include "image/utility_spline.h"
#include "platform/solid_drawing.h"

namespace filterui {

namespace {

constexpr COLORREF kPointColor = platform::Rgb(0, 0, 0);

// Slots 1 and ShearPointCount are the end points, which may be neither deleted nor moved to
// another row. With two points no slot is inner, and neither is a selection of -1.
bool IsInner(const ShearCurveState& s, int32_t slot) { return slot > 1 && slot < s.ShearPointCount; }

}  // namespace

void ResetShearCurve(ShearCurveState& s) {
  // The first entry only fills slot 0, so that slot numbers serve directly as vector indexes.
  s.ShearPoints = {{0, 0}, {127, 0}, {127, 255}};
  s.ShearPointCount = 2;
  s.SelectedShearPoint = -1;
  ComputeShearValues(s);
}

int32_t HitTestCurvePoint(const ShearCurveState& s, int32_t /*x*/, int32_t y) {
  for (int32_t i = 1; i <= s.ShearPointCount; ++i)
    if (std::abs(int64_t(s.ShearPoints[size_t(i)].Y) - y) < 8) return i;
  return -1;
}

bool AddCurvePoint(ShearCurveState& s, int32_t x, int32_t y) {
  const int32_t n = s.ShearPointCount;
  if (n >= kMaxShearPoints || n < 2) return false;
  // A press always lies inside the field; anything else would put a point before the
  // first row or after the last.
  if (y <= s.ShearPoints[1].Y || y >= s.ShearPoints[size_t(n)].Y) return false;
  // Finds the first slot whose row lies below the new one. With points on rows 0 and 255, a press
  // on row 100 passes slot 1 and stops at 2, so the old last point moves to slot 3.
  int32_t slot = 1;
  while (slot <= n && s.ShearPoints[size_t(slot)].Y <= y) ++slot;
  // Brings the vector to exactly slot 0 plus n points, so that entries left beyond the count
  // cannot end up among the live ones.
  s.ShearPoints.resize(size_t(n) + 1);
  s.ShearPoints.insert(s.ShearPoints.begin() + slot, platform::Point{Clamp(x, 0, 255), y});
  s.ShearPointCount = n + 1;
  s.SelectedShearPoint = slot;
  return true;
}

void RemoveCurvePoint(ShearCurveState& s) {
  const int32_t i = s.SelectedShearPoint;
  if (!IsInner(s, i)) return;
  s.ShearPoints.erase(s.ShearPoints.begin() + i);
  --s.ShearPointCount;
}

void ComputeShearValues(ShearCurveState& s) {
  // The table starts at row -1, so every position moves down by one.
  std::vector<Utility::SplinePoint> pts;
  // Row 0 becomes position 1 and row 255 position 256, which leaves table entries 0 and 257
  // outside the control points. The size test guards against a count larger than the vector.
  for (int32_t i = 1; i <= s.ShearPointCount && size_t(i) < s.ShearPoints.size(); ++i)
    pts.push_back({s.ShearPoints[size_t(i)].X, s.ShearPoints[size_t(i)].Y + 1});
  Utility::CubicSpline(pts, s.ShearValues);
}

QImage CurveGrid() {
  QImage grid(256, 256, QImage::Format_RGB32);
  grid.fill(Qt::white);
  QPainter p(&grid);
  p.setPen(QColor(180, 180, 180));
  for (int32_t k = 0; k <= 8; ++k) {
    // Lines fall on 27, 52 and so on to 227; the fifth (k = 4) is 127, the column of no shift.
    const int32_t at = 27 + 25 * k;
    // Across the whole field: from 0 up to, not including, 256.
    p.drawLine(at, 0, at, 255);
    p.drawLine(0, at, 255, at);
  }
  return grid;
}

void DrawShearCurve(adjust_ui::PictureBox& box, const ShearCurveState& s) {
  box.Cls();
  platform::Dc& dc = box.Surface();
  const QColor fore = box.palette().color(QPalette::WindowText);
  const COLORREF curve = platform::Rgb(fore.red(), fore.green(), fore.blue());
  // Each step joins a row to the one above it. Row 0 therefore reads row -1, which the table holds
  // as its entry 0.
  for (int32_t r = 0; r <= 255; ++r)
    platform::SolidLine(dc, curve, RoundHalfEven(ShearValueAt(s, r)), r, RoundHalfEven(ShearValueAt(s, r - 1)), r - 1);
  for (int32_t i = 1; i <= s.ShearPointCount; ++i) {
    const platform::Point p = s.ShearPoints[size_t(i)];
    platform::SolidBox(dc, kPointColor, p.X - 2, p.Y - 2, p.X + 2, p.Y + 2, i == s.SelectedShearPoint);
  }
  box.update();
}

// ---- the pointer ----

ShearCurveEditor::ShearCurveEditor(adjust_ui::PictureBox& box, ShearCurveState& state, std::function<void()> changed,
                                   std::function<void()> released)
    : BoxPointerEditor(box, true), box_(box), s_(state), changed_(std::move(changed)), released_(std::move(released)) {
}

void ShearCurveEditor::Press(double x, double y) {
  // The rounded press position is the base from which the first drag measures its movement.
  curveDragX_ = RoundHalfEven(x);
  curveDragY_ = RoundHalfEven(y);
  s_.SelectedShearPoint = HitTestCurvePoint(s_, curveDragX_, curveDragY_);
  // A new point changes the curve as a drag does: the run follows after the delay, so
  // that what OK stores is what the document shows.
  if (s_.SelectedShearPoint < 0 && AddCurvePoint(s_, curveDragX_, curveDragY_)) {
    ComputeShearValues(s_);
    if (changed_) changed_();
  }
  DrawShearCurve(box_, s_);
}

void ShearCurveEditor::Drag(double x, double y) {
  const int32_t rx = RoundHalfEven(x), ry = RoundHalfEven(y);
  // A move that rounds to the same pixel is dropped before anything is recomputed. The slot tests
  // cover a press that neither hit nor added a point, where the selection is -1.
  if ((rx == curveDragX_ && ry == curveDragY_) || s_.SelectedShearPoint < 1 ||
      s_.SelectedShearPoint > s_.ShearPointCount)
    return;
  const int32_t i = s_.SelectedShearPoint;
  platform::Point& p = s_.ShearPoints[size_t(i)];
  // The point moves by the pointer's difference since the last event instead of jumping to it, so
  // a point grabbed far from its column keeps that distance. The 64-bit sum cannot overflow before
  // it is clamped.
  p.X = Clamp(int32_t(int64_t(p.X) + rx - curveDragX_), 0, 255);
  if (IsInner(s_, i)) {
    // An inner point stays at least 4 rows from both neighbours, which keeps the rows strictly
    // ascending. Between neighbours on rows 100 and 140 it can reach 104 to 136. Press adds a
    // point only when none is within 8 rows, so the two limits do not cross for points made here.
    const int32_t up = s_.ShearPoints[size_t(i) - 1].Y, down = s_.ShearPoints[size_t(i) + 1].Y;
    int64_t row = int64_t(p.Y) + ry - curveDragY_;
    if (row <= up + 4) row = up + 4;
    else if (row >= down - 4) row = down - 4;
    p.Y = int32_t(row);
  }
  curveDragX_ = rx;
  curveDragY_ = ry;
  ComputeShearValues(s_);
  DrawShearCurve(box_, s_);
  if (changed_) changed_();
}

void ShearCurveEditor::Release(double x, double /*y*/) {
  // Let go beside the field: the point is dragged out of the curve.
  if (x < 0 || x > 255) RemoveCurvePoint(s_);
  ComputeShearValues(s_);
  DrawShearCurve(box_, s_);
  if (released_) released_();
}

}  // namespace filterui
