/*
 * Finds the settings variable behind a control from the working mode and sub-tool, and does the
 * number work for the bar's boxes. NumberTarget sends each box to the matching lookup, and RangeOf
 * gives its limits. The lookups return pointers to the settings themselves, so a write through one
 * changes the stored option at once. WheelStep, NumberOfText and DragSteps only compute; the
 * caller writes the result.
 */
#include "panels/tool_options/option_targets.h"

#include <cmath>

#include "base/pixel_math.h"
#include "image/utility_text.h"
#include "panels/tool_box/tool_table.h"
#include "settings/app_settings.h"
#include "view/tools/tool_choice.h"

namespace panels::OptionTargets {

using namespace AppSettings;

namespace {
// Both tests are needed: with the paint bucket's mode and a sub-tool of 13 this is false, so
// Tolerance, Contiguous and SampleFromAllLayer go on to the bucket's variables.
bool IsWand(int32_t mode, int32_t subTool) { return mode == WorkingMode::Selection && subTool == kMagicWandSubTool; }
}  // namespace

int16_t* CombineMode(int32_t s) {
  if (IsRectSubTool(s)) return &RectCombineMode;
  if (IsRowColSubTool(s)) return &RowAndColCombineMode;
  if (IsEllipseSubTool(s)) return &EllipseCombineMode;
  if (s == kPolySubTool) return &PolyCombineMode;
  if (s == kLassoSubTool) return &LassoCombineMode;
  if (s == kMagicWandSubTool) return &MagicWandCombineMode;
  return nullptr;
}

// Rectangle (1 to 3) and row/column (4 to 6) sub-tools have no such option and end at null.
bool* AntiAlias(int32_t s) {
  if (IsEllipseSubTool(s)) return &EllipseAntiAlias;
  if (s == kPolySubTool) return &PolyAntiAlias;
  if (s == kLassoSubTool) return &LassoAntiAlias;
  if (s == kMagicWandSubTool) return &MagicWandAntiAlias;
  return nullptr;
}

bool* Contiguous(int32_t mode, int32_t s) {
  if (IsWand(mode, s)) return &MagicWandContiguous;
  if (mode == WorkingMode::PaintBucket) return &PaintBucketContiguous;
  return nullptr;
}

bool* SampleFromAllLayer(int32_t mode, int32_t s) {
  if (IsWand(mode, s)) return &MagicSampleFromAllLayer;
  if (mode == WorkingMode::PaintBucket) return &PaintSampleFromAllLayer;
  return nullptr;
}

int32_t* FillMode(int32_t s) {
  if (s == kPolySubTool) return &PolyFillMode;
  if (s == kLassoSubTool) return &LassoFillMode;
  return nullptr;
}

int32_t* Tolerance(int32_t mode, int32_t s) {
  if (IsWand(mode, s)) return &MagicWandTolerance;
  if (mode == WorkingMode::PaintBucket) return &PaintBucketTolerance;
  return nullptr;
}

// Only the sub-tool is looked at, not the mode; the row/column sub-tools have no feather and give
// null.
int32_t* Feather(int32_t s) {
  if (IsRectSubTool(s)) return &RectFeatherRadius;
  if (IsEllipseSubTool(s)) return &EllipseFeatherRadius;
  if (s == kPolySubTool) return &PolyFeatherRadius;
  if (s == kLassoSubTool) return &LassoFeatherRadius;
  if (s == kMagicWandSubTool) return &MagicWandFeatherRadius;
  return nullptr;
}

int32_t* Opacity(int32_t mode) {
  if (mode == WorkingMode::Gradient) return &GradientOpacity;
  if (mode == WorkingMode::PaintBucket) return &PaintBucketOpacity;
  return nullptr;
}

int32_t* BlendMode(int32_t mode) {
  if (mode == WorkingMode::Gradient) return &GradientBlendMode;
  if (mode == WorkingMode::PaintBucket) return &PaintBucketBlendMode;
  return nullptr;
}

// Only the fixed-ratio (3, 9) and fixed-size (2, 8) sub-tools have a width; the free ones, 1 and
// 7, give null.
int32_t* FixedWidth(int32_t s) {
  switch (s) {
    case 3: return &FixedRatioRectWidth;
    case 2: return &FixedRectWidth;
    case 9: return &FixedRatioEllipseWidth;
    case 8: return &FixedEllipseWidth;
    default: return nullptr;
  }
}

int32_t* FixedHeight(int32_t s) {
  switch (s) {
    case 3: return &FixedRatioRectHeight;
    case 2: return &FixedRectHeight;
    case 9: return &FixedRatioEllipseHeight;
    case 8: return &FixedEllipseHeight;
    default: return nullptr;
  }
}

// The three arrays line up by list row: row 1 of the rectangle means sub-tool 3 with the ratio
// pair, row 2 means sub-tool 2 with the fixed pair. This order must match RectSubTool and
// EllipseSubTool, and the pointers must match FixedWidth and FixedHeight.
std::optional<StyleTarget> Style(int32_t s) {
  if (IsRectSubTool(s))
    return StyleTarget{&RectStyle,
                       {1, 3, 2},
                       {nullptr, &FixedRatioRectWidth, &FixedRectWidth},
                       {nullptr, &FixedRatioRectHeight, &FixedRectHeight}};
  if (IsEllipseSubTool(s))
    return StyleTarget{&EllipseStyle,
                       {7, 9, 8},
                       {nullptr, &FixedRatioEllipseWidth, &FixedEllipseWidth},
                       {nullptr, &FixedRatioEllipseHeight, &FixedEllipseHeight}};
  return std::nullopt;
}

}  // namespace panels::OptionTargets

namespace panels {

namespace {
NumberRange FromRow(const ParamRow& row, int32_t maxLength, bool isUnsigned) {
  return {int32_t(row.Minimum), int32_t(row.Maximum), maxLength, isUnsigned};
}
}  // namespace

// A box that serves several variables takes its range from one of them: Feather uses the
// rectangle's row for the ellipse, polygon, lasso and wand as well.
NumberRange RangeOf(NumberBox box) {
  namespace R = AppSettings::Rows;
  switch (box) {
    case NumberBox::Tolerance: return FromRow(R::MagicWandTolerance, 3, false);
    case NumberBox::Feather: return FromRow(R::RectFeatherRadius, 3, false);
    case NumberBox::Edges: return FromRow(R::GradientEdges, 2, false);
    case NumberBox::Opacity: return FromRow(R::GradientOpacity, 3, false);
    case NumberBox::Width: return FromRow(R::FixedRectWidth, 4, true);
    case NumberBox::Height: return FromRow(R::FixedRectHeight, 4, true);
    case NumberBox::BrushSize: return {1, 250, 3, true};
    // The red-eye removal's own ranges.
    case NumberBox::RedEyeTolerance:
    case NumberBox::RedEyeSaturation: return {0, 100, 3, true};
  }
  // Reached only by a value that is no enumerator; the switch has no default, so a compiler can
  // warn when a new box lacks a case.
  return {0, 0, 0, false};
}

int32_t* NumberTarget(NumberBox box, int32_t mode, int32_t subTool) {
  namespace T = OptionTargets;
  switch (box) {
    case NumberBox::Tolerance: return T::Tolerance(mode, subTool);
    case NumberBox::Feather: return T::Feather(subTool);
    // There is one edge count, so neither mode nor sub-tool matters here.
    case NumberBox::Edges: return &AppSettings::GradientEdges;
    case NumberBox::Opacity: return T::Opacity(mode);
    case NumberBox::Width: return T::FixedWidth(subTool);
    case NumberBox::Height: return T::FixedHeight(subTool);
    case NumberBox::BrushSize: return mode == WorkingMode::Eraser ? &view::EraserSize : nullptr;
    case NumberBox::RedEyeTolerance: return mode == WorkingMode::RedEye ? &view::RedEyeTolerence : nullptr;
    case NumberBox::RedEyeSaturation: return mode == WorkingMode::RedEye ? &view::RedEyeSaturation : nullptr;
  }
  return nullptr;
}

std::optional<int32_t> WheelStep(const std::string& text, const NumberRange& range, bool forward) {
  // At most ten characters go on to stoll, so the number fits 64 bits and cannot overflow.
  if (!Utility::IsUnsignedIntegerText(text) || text.size() > 10) return std::nullopt;
  const int64_t v = std::stoll(text);
  // A number already outside the range is not pulled back in: with 1 to 250, text "300" gives
  // nothing in either direction.
  if (forward && v >= range.Min && v < range.Max) return int32_t(v + 1);
  if (!forward && v > range.Min && v <= range.Max) return int32_t(v - 1);
  return std::nullopt;
}

std::optional<int32_t> NumberOfText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole text must be a number, so "12px" is refused. The size limit keeps the cast to 32
  // bits defined. The box's own range is not checked here.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return std::nullopt;
  return int32_t(RoundHalfEven(v));
}

// After Start(10), a move to 12.6 returns 2 and keeps 0.6; a move to 13.1 then makes 1.1, returns
// 1 and keeps 0.1. Truncation towards zero treats left and right travel alike.
int32_t DragSteps::Move(double x) {
  remainder_ += x - last_;
  last_ = x;
  const double whole = std::trunc(remainder_);
  remainder_ -= whole;
  return int32_t(whole);
}

}  // namespace panels
