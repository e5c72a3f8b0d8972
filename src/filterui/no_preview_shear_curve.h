#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <QImage>

#include "filterui/box_pointer.h"
#include "platform/geometry.h"

namespace adjust_ui {
class PictureBox;
}

namespace filterui {

constexpr int32_t kMaxShearPoints = 16;

// The shear curve: control points in slots 1 .. ShearPointCount (slot 0 holds no point),
// ordered by row, the first on row 0 and the last on row 255, which never move off
// their rows; x 127 shifts a row by nothing.
struct ShearCurveState {
  std::vector<platform::Point> ShearPoints;
  int32_t ShearPointCount = 0;
  int32_t SelectedShearPoint = -1;
  // The curve's x for the rows -1 .. 256: entry r + 1 holds row r.
  std::array<double, 258> ShearValues{};
};

// The straight upright line through column 127, no point selected, values computed.
void ResetShearCurve(ShearCurveState& s);
// The slot of the first point less than 8 rows from y, or -1; x takes no part.
int32_t HitTestCurvePoint(const ShearCurveState& s, int32_t x, int32_t y);
// Inserts (x, y) in row order and selects it. False, with nothing changed, when 16
// points are there or the row is not strictly between the first and last point's.
bool AddCurvePoint(ShearCurveState& s, int32_t x, int32_t y);
// Deletes the selected point when it is an inner one.
void RemoveCurvePoint(ShearCurveState& s);
// The natural spline through the points into ShearValues.
void ComputeShearValues(ShearCurveState& s);
// The curve's x in row r (-1 .. 256).
inline double ShearValueAt(const ShearCurveState& s, int32_t r) { return s.ShearValues[size_t(r + 1)]; }

// The grid the curve box keeps under its drawing.
QImage CurveGrid();
// The curve and its point squares over the grid.
void DrawShearCurve(adjust_ui::PictureBox& box, const ShearCurveState& s);

// Press, drag and release of the left button on the curve box. `changed` follows a
// change of the points (it restarts the run's delay), `released` the end of a drag
// (a waiting run happens then).
class ShearCurveEditor : public BoxPointerEditor {
 public:
  ShearCurveEditor(adjust_ui::PictureBox& box, ShearCurveState& state, std::function<void()> changed,
                   std::function<void()> released);

  void Press(double x, double y) override;
  void Drag(double x, double y) override;
  void Release(double x, double y) override;

 private:
  adjust_ui::PictureBox& box_;
  ShearCurveState& s_;
  std::function<void()> changed_, released_;
  int32_t curveDragX_ = 0, curveDragY_ = 0;
};

}  // namespace filterui
