#pragma once
#include <cstdint>
#include <memory>

class StdPicture;

// The current tool as the tool box and the options bar leave it, read by every view.
// The options themselves (combine modes, feather radii, tolerances...) are the
// settings of AppSettings; these are the values that live only while the program runs.
namespace view {

// The selection sub-tool while the working mode is 3 (1-3 rectangle, 4-6 row and
// column, 7-9 ellipse, 11 polygon, 12 lasso, 13 magic wand).
inline int32_t CurrentSelectionTool = 1;
// The combine mode the current tool's options show (0 new, 1 add, 2 subtract, 3 and).
inline int32_t CurrentCombineMode = 0;

// The rows chosen in the options bar's lists at this moment (not the stored options),
// and the pattern picture the fill-content list shows.
struct ToolListRows {
  int32_t FillContent = 0;  // 0 the foreground colour, any other row the pattern
  int32_t BlendMode = 0;    // the blend-mode code of the paint bucket
  int32_t SampleSize = 0;   // colour picker: 0 one pixel, 1 a 3 x 3 mean, 2 a 5 x 5 mean
  std::shared_ptr<const StdPicture> Pattern;
};
inline ToolListRows ToolRows;

// The working mode of the eraser (the red-eye tool's is 10).
constexpr int32_t kEraserWorkingMode = 15;

// The eraser's brush (diameter in image pixels) and the red-eye tool's parameters of
// the red-eye removal, as their option frames show them; the defaults hold while none
// is stored (the red-eye ones are the red-eye removal filter's).
constexpr int32_t kDefaultEraserSize = 20, kDefaultRedEyeTolerence = 5, kDefaultRedEyeSaturation = 10;
inline int32_t EraserSize = kDefaultEraserSize;
inline int32_t RedEyeTolerence = kDefaultRedEyeTolerence;
inline int32_t RedEyeSaturation = kDefaultRedEyeSaturation;

}  // namespace view
