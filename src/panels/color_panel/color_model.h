#pragma once
#include <array>
#include <cstdint>

#include <QImage>

#include "platform/colors.h"

// The arithmetic of the colour panel: the slider rows of each colour model, marker
// positions and values, the strips' column colours, the gray level and the spectrum
// bar pictures.
namespace panels::ColorModel {

enum Model : int32_t { Gray = 0, Rgb = 1, Hsb = 2, Lab = 3 };
constexpr int32_t kMarkerMax = 96;

struct Row {
  const char* Label;
  const char* Unit;
  int32_t Min, Max;
};
// Rows of a model (gray has one, the others three).
int32_t RowCount(int32_t model);
Row RowOf(int32_t model, int32_t row);

// Slider value from a marker position 0..96, and the marker of a value.
int32_t ValueOfMarker(int32_t model, int32_t row, int32_t p);
int32_t MarkerOfValue(int32_t model, int32_t row, int32_t value);

// The gray level of a colour, with the Adobe RGB (1998) weights at gamma 2.2.
int32_t RgbToGray22(int32_t r, int32_t g, int32_t b);

// The colour of the three slider values of a model.
COLORREF ColorOfValues(int32_t model, const std::array<int32_t, 3>& v);
// The slider values of a colour; HSB keeps the hue of a gray (and the saturation of
// black) from `values` as they were.
void ValuesOfColor(int32_t model, COLORREF color, std::array<int32_t, 3>& values);

// Column c (0..96) of strip `row` for the current slider values.
COLORREF StripColumn(int32_t model, int32_t row, int32_t c, const std::array<int32_t, 3>& v);

// The blend bar's column i (0..199) from fore to back.
COLORREF BlendColumn(COLORREF fore, COLORREF back, int32_t i);

// The stored bar pictures, 200 x 17: 0 RGB spectrum, 1 CMYK spectrum, 2 gray ramp.
QImage SpectrumPicture(int32_t kind);

}  // namespace panels::ColorModel
