#pragma once
#include <cstdint>

// The integer hue-lightness-saturation model of the colour adjustments: hue on a
// circle of 1440 units (240 a sector, red at 0), lightness as max + min (0..510),
// saturation 0..1024. All divisions truncate toward zero, with no floating point.
struct HlsColour {
  int32_t H = 0, S = 0, L2 = 0;
};

inline HlsColour ToHls(int32_t r, int32_t g, int32_t b) {
  const int32_t mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
  const int32_t mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
  HlsColour c;
  c.L2 = mx + mn;
  const int32_t d = mx - mn;
  if (d < 1) return c;
  c.S = d * 1024 / (c.L2 <= 255 ? c.L2 : 510 - c.L2);
  if (mx == r) c.H = (g - b) * 240 / d + (g < b ? 1440 : 0);
  else if (mx == g) c.H = (b - r) * 240 / d + 480;
  else c.H = (r - g) * 240 / d + 960;
  return c;
}

// The channels of a hue h on a circle of six sectors of `sector` units each, with the
// largest channel M and the smallest m. Each sector includes its upper end.
template <class T>
inline void SectorColour(T h, T sector, T m, T M, T& r, T& g, T& b) {
  const T range = M - m;
  if (h <= sector) { r = M; g = m + h * range / sector; b = m; }
  else if (h <= 2 * sector) { r = m + (2 * sector - h) * range / sector; g = M; b = m; }
  else if (h <= 3 * sector) { r = m; g = M; b = m + (h - 2 * sector) * range / sector; }
  else if (h <= 4 * sector) { r = m; g = m + (4 * sector - h) * range / sector; b = M; }
  else if (h <= 5 * sector) { r = m + (h - 4 * sector) * range / sector; g = m; b = M; }
  else { r = M; g = m; b = m + (6 * sector - h) * range / sector; }
}

// h in 0..1440, s in 0..1024, l2 in 0..510.
inline void FromHls(int32_t h, int32_t s, int32_t l2, int32_t& r, int32_t& g, int32_t& b) {
  if (s < 1) {
    r = g = b = l2 / 2;
    return;
  }
  const int32_t m = l2 <= 255 ? (1024 - s) * l2 / 2048 : l2 / 2 - (510 - l2) * s / 2048;
  SectorColour<int32_t>(h, 240, m, l2 - m, r, g, b);
}
