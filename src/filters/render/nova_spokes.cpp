#include "filters/render/nova_spokes.h"

#include <algorithm>
#include <cmath>

#include "base/pixel_math.h"
#include "filters/row_lanes.h"
#include "image/utility_color.h"
#include "platform/rnd.h"

namespace nova {

namespace {

constexpr double kPi = 3.1415926535897;

struct Hsv {
  double H = 0, S = 0, V = 0;
};

Hsv HsvOf(COLORREF colour) {
  int32_t ri = 0, gi = 0, bi = 0;
  Utility::SplitRgb(colour, ri, gi, bi);
  const double r = ri / 255.0, g = gi / 255.0, b = bi / 255.0;
  const double v = std::max({r, g, b}), delta = v - std::min({r, g, b});
  if (delta == 0) return {0, 0, v};
  double h6;
  if (r == v)
    h6 = (g - b) / delta + ((g - b) / delta < 0 ? 6 : 0);
  else if (g == v)
    h6 = (b - r) / delta + 2;
  else
    h6 = (r - g) / delta + 4;
  return {h6 / 6, delta / v, v};
}

SpokeColour ColourOf(double h, double s, double v) {
  if (s == 0) return {float(v), float(v), float(v)};
  const double h6 = h == 1 ? 0 : 6 * h;
  const double k = std::floor(h6), f = h6 - k;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r, g, b;
  switch (int32_t(k)) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  return {float(r), float(g), float(b)};
}

double Clamp01(double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); }

}  // namespace

Spokes DrawSpokes(COLORREF colour, int32_t n, int32_t randomHue) {
  Hsv hsv = HsvOf(colour);
  Spokes spokes;
  spokes.Brightness.resize(size_t(n));
  spokes.Colour.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    double sum = 0;
    for (int32_t k = 0; k < 6; ++k) sum += platform::Rnd::Next();
    spokes.Brightness[size_t(i)] = float(sum / 6);
    hsv.H += randomHue / 360.0 * (platform::Rnd::Next() - 0.5);
    if (hsv.H < 0)
      hsv.H += 1;
    else if (hsv.H >= 1)
      hsv.H -= 1;
    // Walks of more than a turn a spoke come back into the circle as well.
    if (!(hsv.H >= 0 && hsv.H < 1)) hsv.H -= std::floor(hsv.H);
    spokes.Colour[size_t(i)] = ColourOf(hsv.H, hsv.S, hsv.V);
  }
  return spokes;
}

double SpokeAngle(double u, double v) {
  if (v > 0) return u == 0 ? 0 : std::atan(u / v);
  if (v == 0) return u > 0 ? kPi / 2 : (u < 0 ? -kPi / 2 : 0);
  if (u == 0) return kPi;
  return (u > 0 ? 1 : -1) * (kPi - std::atan(std::fabs(u) / std::fabs(v)));
}

namespace {

// The angles of the offsets (u[i], v) of one row, as SpokeAngle gives them: the row
// decides the branch once, and the arctangents of a row run back to back.
void RowAngles(const double* u, int32_t count, double v, double* angle) {
  if (v > 0) {
    for (int32_t i = 0; i < count; ++i) angle[i] = u[i] == 0 ? 0 : std::atan(u[i] / v);
  } else if (v == 0) {
    for (int32_t i = 0; i < count; ++i) angle[i] = u[i] > 0 ? kPi / 2 : (u[i] < 0 ? -kPi / 2 : 0);
  } else {
    for (int32_t i = 0; i < count; ++i)
      angle[i] = u[i] == 0 ? kPi : (u[i] > 0 ? 1 : -1) * (kPi - std::atan(std::fabs(u[i]) / std::fabs(v)));
  }
}

}  // namespace

// The row in three passes (offsets and distances, angles, pixels), each a loop of
// independent steps: the divisions and roots of one pass overlap from pixel to pixel,
// where a pixel at a time waits for each in turn.
void NovaRow(const Spokes& spokes, int32_t x0, int32_t x1, double centerX, double radius, double v,
             const uint8_t* mask, uint8_t* p, int32_t bpp, const rowlanes::RowForms& rows) {
  const int32_t count = x1 - x0 + 1;
  if (count <= 0) return;
  thread_local std::vector<double> scratch;
  scratch.resize(size_t(count) * 3);
  double *u = scratch.data(), *core = u + count, *angle = core + count;
  // u = (x - centerX) / radius, and the core weight 0.9 / (l + 0.001) of the distance l.
  rows.AffineQuotients(x0, count, 1, -centerX, radius, u);
  rows.InverseDistances(u, count, v * v, 0.9, 0.001, core);
  RowAngles(u, count, v, angle);

  const float* brightness = spokes.Brightness.data();
  const SpokeColour* colour = spokes.Colour.data();
  const int64_t n = int64_t(spokes.Brightness.size());
  for (int32_t x = 0; x < count; ++x, p += bpp) {
    const int32_t m = mask ? mask[x] : 255;
    if (m == 0) continue;
    const double t = (angle[x] / 6.2831852 + 0.51) * double(n);
    // t lies within 0.01 n - 0.5 .. 1.01 n + 0.5, so its rounding is small.
    const double e = RoundHalfEvenSmall(t - 0.5);
    const double fr = t - e;
    int64_t i = int64_t(e);
    if (i >= n) i -= n;
    if (i < 0 || i >= n) i = int64_t(e) % n;
    const int64_t j = i + 1 == n ? 0 : i + 1;
    const double w1 = brightness[i] * (1 - fr) + brightness[j] * fr;
    const SpokeColour &ci = colour[i], &cj = colour[j];
    const double c[3] = {ci.B * (1 - fr) + cj.B * fr, ci.G * (1 - fr) + cj.G * fr, ci.R * (1 - fr) + cj.R * fr};
    const double w = core[x], alpha = Clamp01(w);
    const double light = Clamp01(w * w1 * w1);
    for (int32_t k = 0; k < 3; ++k) {
      const double lit = w > 1 ? Clamp01(w * c[k]) : (1 - alpha) * p[k] / 255 + alpha * c[k];
      // At most 2 x 255: the rounding needs no library call.
      const uint8_t out = ClampToByte(int32_t(RoundHalfEvenSmall((lit + light) * 255)));
      p[k] = BlendByMask(p[k], out, m);
    }
  }
}

}  // namespace nova
