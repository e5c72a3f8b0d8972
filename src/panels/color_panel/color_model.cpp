/*
 * Converts between marker positions, slider values and colours for the four slider models, and
 * paints the fixed spectrum bar pictures. A slider value is a marker position scaled by the span
 * and shifted by the offset that Span gives for the row. ValuesOfColor and then MarkerOfValue lead
 * from a colour to the sliders; ValueOfMarker and then ColorOfValues lead back. No state is kept
 * between calls: the caller holds the three values and passes them in.
 */
#include "panels/color_panel/color_model.h"

#include <algorithm>
#include <cmath>

#include "base/pixel_math.h"
#include "image/utility_color.h"

namespace panels::ColorModel {

namespace {

constexpr Row kGray = {"K", "%", 0, 255};
constexpr Row kRgb[3] = {{"R", "", 0, 255}, {"G", "", 0, 255}, {"B", "", 0, 255}};
constexpr Row kHsb[3] = {{"H", "o", 0, 360}, {"S", "%", 0, 100}, {"B", "%", 0, 100}};
constexpr Row kLab[3] = {{"L", "", 0, 100}, {"A", "", -128, 127}, {"B", "", -128, 127}};

// The span a row's marker covers and the value at the marker's left end.
void Span(int32_t model, int32_t row, int32_t& span, int32_t& offset) {
  offset = 0;
  switch (model) {
    case Gray:
    case Rgb: span = 255; break;
    case Hsb: span = row == 0 ? 360 : 100; break;
    default:
      // The second and third Lab rows run from -128 to 127, so their marker covers 255 steps that
      // start at -128.
      span = row == 0 ? 100 : 255;
      offset = row == 0 ? 0 : -128;
      break;
  }
}

COLORREF Pack(int32_t r, int32_t g, int32_t b) { return platform::Rgb(r, g, b); }

COLORREF HsbColor(double h, double s, double b) {
  int32_t r = 0, g = 0, bl = 0;
  // Hue 360 is the colour of hue 0.
  Utility::HsbToRgb(h >= 360.0 ? h - 360.0 : h, s, b, r, g, bl);
  return Pack(r, g, bl);
}

COLORREF LabColor(double l, double a, double b) {
  int32_t r = 0, g = 0, bl = 0;
  Utility::LabToRgb(l, a, b, r, g, bl);
  // Lab reaches colours that RGB cannot show, so the converted channels are cut to 0..255 before
  // packing.
  return Pack(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(bl, 0, 255));
}

}  // namespace

int32_t RowCount(int32_t model) { return model == Gray ? 1 : 3; }

Row RowOf(int32_t model, int32_t row) {
  // A row outside 0..2 is pulled to the nearest one, which keeps the table reads below in bounds.
  row = std::clamp(row, 0, 2);
  switch (model) {
    case Gray: return kGray;
    case Hsb: return kHsb[row];
    case Lab: return kLab[row];
    default: return kRgb[row];
  }
}

int32_t ValueOfMarker(int32_t model, int32_t row, int32_t p) {
  p = std::clamp(p, 0, kMarkerMax);
  int32_t span = 0, offset = 0;
  Span(model, row, span, offset);
  // Marker 48 of an RGB row gives 48 * 255 / 96 = 127. The gray slider runs from white to black,
  // so there the same marker gives 255 - 127 = 128.
  const int32_t v = p * span / kMarkerMax + offset;  // floor: both are non-negative
  return model == Gray ? 255 - v : v;
}

int32_t MarkerOfValue(int32_t model, int32_t row, int32_t value) {
  int32_t span = 0, offset = 0;
  Span(model, row, span, offset);
  // Undoes the flip and the offset of ValueOfMarker, but rounds where that one floors. With 97
  // positions for up to 361 values the round trip is not exact: RGB 127 and 128 both land on
  // marker 48, which reads back as 127.
  const double along = model == Gray ? 255 - value : value - offset;
  return std::clamp(RoundHalfEven(along / span * kMarkerMax), 0, kMarkerMax);
}

int32_t RgbToGray22(int32_t r, int32_t g, int32_t b) {
  // The weights add up to 1, so a colour with three equal channels comes out at its own level.
  const double sum = 0.2973 * std::pow(r, 2.2) + 0.6274 * std::pow(g, 2.2) + 0.0753 * std::pow(b, 2.2);
  return std::clamp(RoundHalfEven(std::pow(sum, 1 / 2.2)), 0, 255);
}

COLORREF ColorOfValues(int32_t model, const std::array<int32_t, 3>& v) {
  switch (model) {
    case Gray: return Pack(v[0], v[0], v[0]);
    case Hsb: return HsbColor(v[0], v[1], v[2]);
    case Lab: return LabColor(v[0], v[1], v[2]);
    default: return Pack(v[0], v[1], v[2]);
  }
}

void ValuesOfColor(int32_t model, COLORREF color, std::array<int32_t, 3>& v) {
  int32_t r = 0, g = 0, b = 0;
  Utility::SplitRgb(color, r, g, b);
  switch (model) {
    case Gray: v[0] = RgbToGray22(r, g, b); break;
    case Hsb: Utility::RgbToHsb(r, g, b, v[0], v[1], v[2]); break;
    case Lab: Utility::RgbToLab(uint8_t(r), uint8_t(g), uint8_t(b), v[0], v[1], v[2]); break;
    default: v = {r, g, b}; break;
  }
}

COLORREF StripColumn(int32_t model, int32_t row, int32_t c, const std::array<int32_t, 3>& v) {
  // No branch reads v[row] itself: a strip's picture depends at most on the other two sliders.
  // DrawOtherStrips relies on this when it leaves out the strip being dragged.
  const double t = double(c) / kMarkerMax;
  switch (model) {
    case Gray: {
      const int32_t g = RoundHalfEven(255 - c * 255.0 / kMarkerMax);
      return Pack(g, g, g);
    }
    case Hsb:
      if (row == 0) return HsbColor(t * 360, 100, 100);
      if (row == 1) return HsbColor(v[0], t * 100, v[2]);
      return HsbColor(v[0], v[1], t * 100);
    case Lab:
      if (row == 0) return LabColor(t * 100, v[1], v[2]);
      if (row == 1) return LabColor(v[0], c * 255.0 / kMarkerMax - 128, v[2]);
      return LabColor(v[0], v[1], c * 255.0 / kMarkerMax - 128);
    default: {
      std::array<int32_t, 3> rgb = v;
      rgb[size_t(std::clamp(row, 0, 2))] = RoundHalfEven(c * 255.0 / kMarkerMax);
      return Pack(rgb[0], rgb[1], rgb[2]);
    }
  }
}

COLORREF BlendColumn(COLORREF fore, COLORREF back, int32_t i) {
  int32_t fr = 0, fg = 0, fb = 0, br = 0, bg = 0, bb = 0;
  Utility::SplitRgb(fore, fr, fg, fb);
  Utility::SplitRgb(back, br, bg, bb);
  // Dividing by 199 makes column 0 exactly fore and column 199 exactly back.
  auto mix = [i](int32_t f, int32_t b) { return RoundHalfEven(f + (b - f) * double(i) / 199.0); };
  return Pack(mix(fr, br), mix(fg, bg), mix(fb, bb));
}

namespace {

struct Stop {
  int32_t Column;
  int32_t R, G, B;
};

// Colours running linearly between the stops, by column.
QRgb Between(const Stop* stops, int n, int32_t column) {
  // Takes the first segment that ends at or after the column, so the stops must be in ascending
  // order and the column no lower than the first stop. Column 16 of kHues lies 15/31 of the way
  // from red to yellow, giving (255, 123, 0).
  for (int k = 0; k + 1 < n; ++k) {
    const Stop& a = stops[k];
    const Stop& b = stops[k + 1];
    if (column <= b.Column) {
      const double t = b.Column == a.Column ? 0.0 : double(column - a.Column) / (b.Column - a.Column);
      auto mix = [t](int32_t x, int32_t y) { return RoundHalfEven(x + (y - x) * t); };
      return qRgb(mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B));
    }
  }
  return qRgb(stops[n - 1].R, stops[n - 1].G, stops[n - 1].B);
}

// Row 8 holds the full colour; rows above mix towards white, rows below towards black.
QRgb Shade(QRgb c, int32_t row) {
  auto mix = [](int32_t x, int32_t y, double t) { return RoundHalfEven(x + (y - x) * t); };
  if (row < 8) {
    // Row 1 is 7/8 of the way to white, so a channel of 0 becomes 223; in row 15 a channel of 255
    // falls to 32.
    const double t = (8 - row) / 8.0;
    return qRgb(mix(qRed(c), 255, t), mix(qGreen(c), 255, t), mix(qBlue(c), 255, t));
  }
  const double t = (row - 8) / 8.0;
  return qRgb(mix(qRed(c), 0, t), mix(qGreen(c), 0, t), mix(qBlue(c), 0, t));
}

}  // namespace

QImage SpectrumPicture(int32_t kind) {
  QImage img(200, 17, QImage::Format_RGB32);
  img.fill(qRgb(236, 233, 216));
  static const Stop kHues[] = {{1, 255, 0, 0},     {32, 255, 255, 0}, {64, 0, 255, 0},  {95, 0, 255, 255},
                               {127, 0, 0, 255},   {128, 0, 0, 255},  {158, 255, 0, 255}, {190, 255, 0, 0}};
  static const Stop kPrint[] = {{1, 230, 0, 19},   {32, 255, 241, 0}, {64, 0, 153, 68},  {95, 0, 161, 233},
                                {127, 30, 33, 136}, {128, 30, 33, 136}, {158, 224, 0, 127}, {190, 230, 0, 19}};
  for (int32_t x = 1; x <= 190; ++x) {
    QRgb full = 0;
    if (kind == 2) {
      // Lighter than linear, through the levels the bar is known by.
      static const Stop kGrays[] = {{1, 0, 0, 0},       {50, 101, 101, 101}, {100, 165, 165, 165},
                                    {150, 217, 217, 217}, {189, 254, 254, 254}, {190, 255, 255, 255}};
      full = Between(kGrays, 6, x);
    } else {
      full = Between(kind == 1 ? kPrint : kHues, 8, x);
    }
    for (int32_t y = 1; y <= 15; ++y) img.setPixel(x, y, kind == 2 ? full : Shade(full, y));
  }
  // Pure white and pure black get a block of their own, since Shade does not take a hue fully to
  // either within rows 1 to 15.
  for (int32_t x = 191; x <= 198; ++x)
    for (int32_t y = 1; y <= 15; ++y) img.setPixel(x, y, y <= 7 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  for (int32_t x = 0; x < 200; ++x) {
    img.setPixel(x, 0, qRgb(178, 178, 178));
    img.setPixel(x, 16, qRgb(228, 228, 228));
  }
  for (int32_t y = 0; y < 17; ++y) {
    img.setPixel(0, y, qRgb(178, 178, 178));
    img.setPixel(199, y, qRgb(228, 228, 228));
  }
  return img;
}

}  // namespace panels::ColorModel
