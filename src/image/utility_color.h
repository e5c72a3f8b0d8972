#pragma once
#include <cstddef>
#include <cstdint>

#include "image/color_lookup_tables.h"
#include "platform/colors.h"

// Colour-space conversions of the Utility module. Results come back through the
// reference parameters; where a conversion has nothing to say about an output (the hue
// of a grey, an out-of-range hue) it leaves that output as the caller had it.
namespace Utility {

// Splits a COLORREF into its channels; a negative value (a system colour) leaves the
// outputs as they were.
inline void SplitRgb(COLORREF color, int32_t& r, int32_t& g, int32_t& b) {
  if (color < 0) return;
  r = color & 0xFF;
  g = (color >> 8) & 0xFF;
  b = (color >> 16) & 0xFF;
}

// R, G, B 0 to 255 -> hue 0 to 359, saturation and brightness 0 to 100. Black keeps
// the old hue and saturation, a grey the old hue.
void RgbToHsb(int32_t r, int32_t g, int32_t b, int32_t& hue, int32_t& saturation, int32_t& brightness);

// Hue in degrees (0 up to but not including 360; other hues leave the outputs alone),
// saturation and brightness 0 to 100.
void HsbToRgb(double hue, double saturation, double brightness, int32_t& r, int32_t& g, int32_t& b);

// C, M, Y 0 to 100; K is the smallest of the three. The way back ignores K.
void RgbToCmy(int32_t r, int32_t g, int32_t b, int32_t& c, int32_t& m, int32_t& y, int32_t& k);
void CmyToRgb(int32_t c, int32_t m, int32_t y, int32_t k, int32_t& r, int32_t& g, int32_t& b);

// CIE L*a*b* (D65) in floating point, from sRGB through the linearisation table.
void RgbToLab(uint8_t r, uint8_t g, uint8_t b, int32_t& l, int32_t& a, int32_t& bb);

// The fixed-point approximation used per pixel: the channels enter without
// linearisation and every step is integer arithmetic with one table read per
// component. fS below is 1024 * f(S / 1024 / 255).
// Its steps, for loops that tabulate them. The curve of one weighted sum S; below
// 2312 (t <= 0.008856) it is the linear segment.
inline int32_t LabFastCurve(int32_t s) {
  return s > 2312 ? ColorTables::CubeRootTable[std::size_t(s / 1024)] : ((s / 1024) * 32020 + 144631) / 1024;
}
inline int32_t LabFastLightness(int32_t sy, int32_t fy) {
  return sy > 2312 ? (fy * 302900 - 42781901) / 2673869 : (sy / 1024) * 9250 / 2611;
}
inline int32_t LabFastA(int32_t fx, int32_t fy) { return (fx - fy) * 500 / 1024; }
inline int32_t LabFastB(int32_t fy, int32_t fz) { return (fy - fz) * 200 / 1024; }

inline void RgbToLabFast(uint8_t r, uint8_t g, uint8_t b, int32_t& l, int32_t& a, int32_t& bb) {
  const int32_t sx = 444 * r + 385 * g + 195 * b;
  const int32_t sy = 218 * r + 732 * g + 74 * b;
  const int32_t sz = 18 * r + 112 * g + 894 * b;
  const int32_t fx = LabFastCurve(sx), fy = LabFastCurve(sy), fz = LabFastCurve(sz);
  l = LabFastLightness(sy, fy);
  a = LabFastA(fx, fy);
  bb = LabFastB(fy, fz);
}

// L*a*b* -> R, G, B clamped to 0 to 255.
void LabToRgb(double l, double a, double bb, int32_t& r, int32_t& g, int32_t& b);

}  // namespace Utility
