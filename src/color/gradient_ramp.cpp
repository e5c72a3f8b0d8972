/*
 * Turns a short list of colour stops into a table with one ready colour per ramp entry, so
 * painting needs only a lookup. Build unpacks the stops, interpolates between them, then writes
 * the last entry and the two flat ends straight from the outer stops.
 */
#include "color/gradient_ramp.h"

#include <algorithm>

#include "base/pixel_math.h"
#include "image/utility_pixel.h"

namespace GradientRamp {

namespace {

struct Stop {
  int32_t A, R, G, B;
};

Top EndOf(const Stop& s, int32_t opacity, bool useTransparent) {
  Top t;
  t.B = s.B;
  t.G = s.G;
  t.R = s.R;
  t.Gray = (s.R + 2 * s.G + s.B) / 4;
  t.A = (useTransparent ? s.A : 255) * opacity / 255;
  return t;
}

}  // namespace

Ramp Build(const std::vector<int32_t>& colors, const std::vector<float>& positions, int32_t opacity,
           bool invert, bool dither, bool useTransparent) {
  Ramp ramp;
  ramp.Dither = dither;
  ramp.Opacity = opacity;
  ramp.Entries.assign(size_t(kTableSize), Top{});
  const size_t n = std::min(colors.size(), positions.size());
  if (n == 0) return ramp;
  std::vector<Stop> stops(n);
  for (size_t k = 0; k < n; ++k) {
    // Only the colours turn round, the positions stay: a, b, c at 0, 0.2, 1 become c, b, a at 0,
    // 0.2, 1.
    const uint32_t argb = uint32_t(colors[invert ? n - 1 - k : k]);
    Stop& s = stops[k];
    Utility::UnpackColor(argb, s.A, s.R, s.G, s.B);
  }
  const double scale = dither ? 1024.0 : 1.0;
  // v in levels (x 1024 with dither) of one channel, alpha with the opacity folded in
  // for the plain form.
  auto set = [&](Top& e, double b, double g, double r, double a) {
    e.B = RoundHalfEven(b * scale);
    e.G = RoundHalfEven(g * scale);
    e.R = RoundHalfEven(r * scale);
    // 261120 is 255 x 1024. The opacity stays out here because PaintDitheredRow applies it after
    // the diffusion.
    if (dither) e.A = useTransparent ? RoundHalfEven(a * 1024.0) : 261120;
    else e.A = (useTransparent ? RoundHalfEven(a * opacity) : 255 * opacity) / 255;
    e.Gray = (e.R + 2 * e.G + e.B) / 4;
  };
  auto setStop = [&](Top& e, const Stop& s) { set(e, s.B, s.G, s.R, s.A); };
  for (int32_t i = 0; i < kLastEntry; ++i) {
    const double j = i / 4095.0;
    Top& e = ramp.Entries[size_t(i)];
    size_t k = 0;
    while (k + 1 < n && !(double(positions[k]) <= j && j < double(positions[k + 1]))) ++k;
    if (k + 1 >= n) {
      setStop(e, j < double(positions[0]) ? stops[0] : stops[n - 1]);
      continue;
    }
    // The search leaves positions[k] <= j < positions[k + 1], so the divisor is above zero even
    // when other stops share a position.
    const double f = (j - double(positions[k])) / (double(positions[k + 1]) - double(positions[k]));
    const Stop& a = stops[k];
    const Stop& b = stops[k + 1];
    set(e, a.B + f * (b.B - a.B), a.G + f * (b.G - a.G), a.R + f * (b.R - a.R), a.A + f * (b.A - a.A));
  }
  setStop(ramp.Entries[size_t(kLastEntry)], stops[n - 1]);
  // Plain levels even in a dithered ramp, since the painter takes these two entries without
  // diffusing them.
  ramp.Entries[size_t(kFirstEnd)] = EndOf(stops[0], opacity, useTransparent);
  ramp.Entries[size_t(kLastEnd)] = EndOf(stops[n - 1], opacity, useTransparent);
  return ramp;
}

}  // namespace GradientRamp
