/*
 * Converts colours between RGB and HSB, CMY and L*a*b*, each function working only on its
 * arguments and constant tables. The integer outputs are rounded, so a round trip may shift a
 * channel slightly. The L*a*b* pair goes through linear light and XYZ, with LabF and LabG as the
 * curve and its inverse.
 */
#include "image/utility_color.h"

#include <algorithm>
#include <cmath>

#include "base/pixel_math.h"

namespace Utility {

void RgbToHsb(int32_t r, int32_t g, int32_t b, int32_t& hue, int32_t& saturation, int32_t& brightness) {
  const int32_t max = std::max({r, g, b});
  const int32_t min = std::min({r, g, b});
  brightness = RoundHalfEven(max * 100 / 255.0);
  if (max == 0) return;
  const int32_t d = max - min;
  saturation = RoundHalfEven(double(d) / max * 100);
  if (d == 0) return;
  double f;
  if (r == max) f = double(g - b) / d;
  else if (g == max) f = double(b - r) / d + 2;
  else f = double(r - g) / d + 4;
  int32_t h = RoundHalfEven(f * 60);
  // Negative when red is largest and g < b: (255, 0, 128) gives -30, hence 330. Wrapping after
  // rounding keeps 360 from appearing.
  if (h < 0) h += 360;
  hue = h;
}

void HsbToRgb(double hue, double saturation, double brightness, int32_t& r, int32_t& g, int32_t& b) {
  if (saturation <= 0) {
    // The hue is not looked at for a grey. Rounding comes before the integer division, so
    // brightness 50 gives 12750 / 100 = 127.
    r = g = b = RoundHalfEven(brightness * 255) / 100;
    return;
  }
  const double h = hue / 60;
  const double i = std::floor(h);
  // Only the six sextants of 0 <= hue < 360 have a colour.
  if (!(i >= 0 && i <= 5)) return;
  // f is the position inside the sextant: Q falls and T rises as it grows. Hue 20, saturation 75,
  // brightness 78 gives f = 1/3, V = 198.9, T = 99.45, P = 49.7, hence (199, 99, 50).
  const double f = h - i;
  const double v = brightness / 100, s = saturation / 100;
  const double V = v * 255;
  const double P = (1 - s) * v * 255;
  const double Q = v * (1 - s * f) * 255;
  const double T = v * (1 - s * (1 - f)) * 255;
  double cr, cg, cb;
  switch (int(i)) {
    case 0: cr = V; cg = T; cb = P; break;
    case 1: cr = Q; cg = V; cb = P; break;
    case 2: cr = P; cg = V; cb = T; break;
    case 3: cr = P; cg = Q; cb = V; break;
    case 4: cr = T; cg = P; cb = V; break;
    default: cr = V; cg = P; cb = Q; break;
  }
  r = RoundHalfEven(cr);
  g = RoundHalfEven(cg);
  b = RoundHalfEven(cb);
}

void RgbToCmy(int32_t r, int32_t g, int32_t b, int32_t& c, int32_t& m, int32_t& y, int32_t& k) {
  c = RoundHalfEven((255 - r) / 255.0 * 100);
  m = RoundHalfEven((255 - g) / 255.0 * 100);
  y = RoundHalfEven((255 - b) / 255.0 * 100);
  // K is not subtracted from the other three, so they still hold the whole colour. (200, 100, 50)
  // gives 22, 61, 80 and K = 22.
  k = std::min({c, m, y});
}

void CmyToRgb(int32_t c, int32_t m, int32_t y, int32_t /*k*/, int32_t& r, int32_t& g, int32_t& b) {
  r = RoundHalfEven(255 - c * 255 / 100.0);
  g = RoundHalfEven(255 - m * 255 / 100.0);
  b = RoundHalfEven(255 - y * 255 / 100.0);
}

namespace {

double LabF(double t) { return t > 0.008856 ? std::pow(t, 0.3333333333) : 7.787 * t + 0.137931034482759; }

double LabG(double t) {
  const double cube = t * t * t;
  // Tests the cube against LabF's threshold, so both directions switch between curve and straight
  // line at the same place.
  return cube > 0.008856 ? cube : (t - 0.137931034482759) / 7.787;
}

// The gamma step of the way back; its threshold is the editor's own (0.00304).
double Encode(double c) { return c > 0.00304 ? 1.055 * std::pow(c, 0.41667) - 0.055 : 12.92 * c; }

// Rounds and clamps in one step, so far-out (or not-a-number) inputs never reach an
// integer conversion that cannot hold them.
int32_t ToChannel(double v) {
  // Written as a negation because comparisons with a not-a-number are false; v <= 0 would let one
  // through.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return RoundHalfEven(v);
}

}  // namespace

void RgbToLab(uint8_t r, uint8_t g, uint8_t b, int32_t& l, int32_t& a, int32_t& bb) {
  const double lr = ColorTables::SrgbToLinearTable[r];
  const double lg = ColorTables::SrgbToLinearTable[g];
  const double lb = ColorTables::SrgbToLinearTable[b];
  const double Y = 0.212671 * lr + 0.71516 * lg + 0.072169 * lb;
  // The last factors of X and Z are the reciprocals of 0.95047 and 1.08883, by which LabToRgb
  // multiplies. They bring each row's weights to a sum of about 1, so a grey gets a and b near 0.
  const double X = (0.412453 * lr + 0.35758 * lg + 0.180423 * lb) * 1.05211106084358;
  const double Z = (0.019334 * lr + 0.119193 * lg + 0.950227 * lb) * 0.91841701643048;
  const double fy = LabF(Y);
  l = RoundHalfEven(116 * fy - 16);
  a = RoundHalfEven(500 * (LabF(X) - fy));
  bb = RoundHalfEven(200 * (fy - LabF(Z)));
}

void LabToRgb(double l, double a, double bb, int32_t& r, int32_t& g, int32_t& b) {
  // The three factors are 1/116, 1/500 and 1/200, undoing the scales in RgbToLab.
  const double fy = (l + 16) * 0.00862068965517241;
  const double fx = fy + a * 0.002;
  const double fz = fy - bb * 0.005;
  const double X = LabG(fx) * 0.95047;
  const double Y = LabG(fy);
  const double Z = LabG(fz) * 1.08883;
  const double cr = 3.240479 * X - 1.53715 * Y - 0.498535 * Z;
  const double cg = -0.969256 * X + 1.875992 * Y + 0.041556 * Z;
  const double cb = 0.055648 * X - 0.204043 * Y + 1.057311 * Z;
  r = ToChannel(Encode(cr) * 255);
  g = ToChannel(Encode(cg) * 255);
  b = ToChannel(Encode(cb) * 255);
}

}  // namespace Utility
