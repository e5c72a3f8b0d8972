#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "settings/param_row.h"

// Which option variable a control of the options bar writes, chosen by the working
// mode and the selection sub-tool in force. Null: the control writes nothing then.
namespace panels::OptionTargets {

int16_t* CombineMode(int32_t subTool);
bool* AntiAlias(int32_t subTool);
bool* Contiguous(int32_t mode, int32_t subTool);
bool* SampleFromAllLayer(int32_t mode, int32_t subTool);
int32_t* FillMode(int32_t subTool);
int32_t* Tolerance(int32_t mode, int32_t subTool);
int32_t* Feather(int32_t subTool);
int32_t* Opacity(int32_t mode);
int32_t* BlendMode(int32_t mode);
int32_t* FixedWidth(int32_t subTool);
int32_t* FixedHeight(int32_t subTool);

// The style list of the rectangle (sub-tools 1..3) or the ellipse (7..9).
struct StyleTarget {
  int32_t* Style;
  int32_t SubTools[3];          // by row
  int32_t* Widths[3];           // by row; row 0 has none
  int32_t* Heights[3];
};
std::optional<StyleTarget> Style(int32_t subTool);

}  // namespace panels::OptionTargets

namespace panels {

// The number boxes of the bar with their ranges.
enum class NumberBox { Tolerance, Feather, Edges, Opacity, Width, Height, BrushSize, RedEyeTolerance, RedEyeSaturation };
constexpr int kNumberBoxCount = 9;
struct NumberRange {
  int32_t Min, Max, MaxLength;
  bool Unsigned;
};
NumberRange RangeOf(NumberBox box);

// The variable a number box writes when it loses focus (null: none).
int32_t* NumberTarget(NumberBox box, int32_t mode, int32_t subTool);

// A wheel notch over a box: the new number, or nothing (text not an unsigned integer,
// or already at the bound in that direction).
std::optional<int32_t> WheelStep(const std::string& text, const NumberRange& range, bool forward);

// The text a number box hands its variable at focus loss: the number rounded half to
// even, or nothing for an empty or non-numeric text.
std::optional<int32_t> NumberOfText(const std::string& text);

// Turns a drag label's pointer travel into whole steps, one per pixel; the fraction
// left over waits for the next move.
class DragSteps {
 public:
  void Start(double x) {
    last_ = x;
    remainder_ = 0;
  }
  // The whole units moved since the last step (right is positive).
  int32_t Move(double x);

 private:
  double last_ = 0;
  double remainder_ = 0;
};

}  // namespace panels
