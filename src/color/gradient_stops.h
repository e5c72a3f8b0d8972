#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A gradient's colour stops in the form the gradient editor edits them: each stop a
// colour and a pixel column of the editor's 380-pixel stop bar, which starts 5 pixels
// in (X 5 is position 0, X 385 position 1). Outside the editor a gradient travels as
// two texts, the ARGB colours as signed decimals and the positions 0..1, both joined
// by ",", and is handed to the fills as an ARGB array and a position array.
struct GradientStop {
  int32_t Blue = 0;
  int32_t Green = 0;
  int32_t Red = 0;
  int32_t Alpha = 0;
  int32_t X = 0;
  friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

namespace GradientStops {

constexpr int32_t kBarLeft = 5;
constexpr int32_t kBarRight = 385;
constexpr int32_t kBarWidth = 380;
// The column of a stop dragged off the bar, to be deleted when the drag ends.
constexpr int32_t kOffBar = -1000000;

// Position (X - 5) / 380 of a column, and the column of a position, rounded (halves to
// even). Columns are kept within +-1e9 so that no position overflows them.
double PositionOfColumn(int32_t x);
int32_t ColumnOfPosition(double position);

// The stops of the two texts in text order, neither sorted nor clamped. Blanks around
// an item are ignored and positions may carry an exponent. The list ends at the first
// item that either text lacks or that is no number (a colour must be a signed 32-bit
// integer), so a damaged text never reads past what it holds.
std::vector<GradientStop> ParseGradientStops(const std::string& colorText, const std::string& positionText);

// One signed colour item and one position item per stop, in list order ("0", "0.5",
// "1", at most 15 significant digits).
struct StopTexts {
  std::string Colors;
  std::string Positions;
};
StopTexts WriteStopTexts(const std::vector<GradientStop>& stops);
std::string PositionText(double position);

// The fills' arrays of a stop list (left as it is): equal neighbours nudged apart,
// sorted by column, and padded with the end colours so that they start at position 0
// and end at 1. Empty for an empty list.
void BuildGradientArrays(const std::vector<GradientStop>& stops, std::vector<int32_t>& colors,
                         std::vector<float>& positions);

// The arrays of a stored gradient, built as the editor builds them. False (and the
// arrays untouched) when the texts hold no stop.
bool ArraysFromTexts(const std::string& colorText, const std::string& positionText, std::vector<int32_t>& colors,
                     std::vector<float>& positions);

// The preset blend of a library swatch: the first colour at 0, every stop at its
// position as written, the colour list's last colour at 1; nothing sorted. Empty when
// the texts hold no stop.
void SwatchBlend(const std::string& colorText, const std::string& positionText, std::vector<uint32_t>& colors,
                 std::vector<float>& positions);

}  // namespace GradientStops
