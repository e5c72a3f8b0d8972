#pragma once
// The layer blends of the sketch filters, on bytes.
#include <algorithm>
#include <cstdint>

// Screen of the original byte o with the processed byte p: never darker than either.
inline int32_t ScreenBlend(int32_t o, int32_t p) { return o + p - o * p / 255; }

// Colour dodge of a lightness by w: L + L w / (255 - w), at most 255; w = 255 is white.
inline int32_t ColourDodge(int32_t lightness, int32_t w) {
  return w == 255 ? 255 : std::min(255, lightness + lightness * w / (255 - w));
}
