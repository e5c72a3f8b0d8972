#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace adjust_ui {

// One control point of a tone curve, in curve units (x the input, y the output).
struct CurvePoint {
  int32_t X = 0, Y = 0;
  bool Selected = false;
};
using CurvePoints = std::vector<CurvePoint>;
// Entry i: the output for input i, 0..255.
using CurveTable = std::array<int32_t, 256>;

constexpr size_t kMaxCurvePoints = 32;

// (0, 0), (128, 128), (255, 255), none selected.
CurvePoints DefaultCurvePoints();

// The points the curve goes through while a drag is under way: a selected point moved
// out of the box vertically or within 4 of an unselected neighbour leaves the set, the
// ends stay inside the box, and the set stays strictly increasing in X.
CurvePoints WorkingSet(const CurvePoints& list);
// The natural cubic spline through points of strictly increasing X, written into t.
void SplineTable(const CurvePoints& points, CurveTable& t);
// Both: the working set of `list` and its curve in t; the working set is returned.
CurvePoints BuildCurveTable(const CurvePoints& list, CurveTable& t);

// The 1-based index of the point under (x, y), else 0 near the curve, else -1.
int32_t HitTest(const CurvePoints& list, const CurveTable& t, int32_t x, int32_t y);

// A new selected point at (x, y) in X order; the others are deselected unless
// keepSelection. False (nothing added) when the list is full.
bool InsertPoint(CurvePoints& list, int32_t x, int32_t y, bool keepSelection);
// Removes the 1-based point `index` unless it is an end, and deselects all.
void DeletePoint(CurvePoints& list, int32_t index);

// A freehand stroke from the last position (lastX, lastY) to the pointer (x, y): the
// entries between lie on the straight line. Positions are taken inside the box.
void PencilStroke(CurveTable& t, int32_t lastX, int32_t lastY, double x, double y);
// Each entry the mean of the entries within 20 of it.
CurveTable Smoothed(const CurveTable& t);
// Nine points sampled from a drawn curve, at 0, 31, 63, ..., 223, 255.
CurvePoints PointsFromTable(const CurveTable& t);

// The preset list's items ("" for a separator) and the index of "自定(RGB)".
const std::vector<const char*>& CurvePresetNames();
constexpr int32_t kCurveCustomPreset = 16;
// The four lists (composite, red, green, blue) of a preset; nothing for separators and
// the custom item.
std::optional<std::array<CurvePoints, 4>> CurvePreset(int32_t index);

}  // namespace adjust_ui
