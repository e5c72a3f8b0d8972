#pragma once
#include <cstdint>
#include <vector>

#include "base/byte_lanes.h"
#include "image/utility_blend.h"

// How the fills and gradients combine a top colour with a pixel: the per-channel modes
// through the 65,536-entry table, the whole-colour modes per pixel.
namespace BlendRules {

// Blend-mode codes that work on the whole colour rather than channel by channel.
constexpr int32_t DarkerColor = 7, LighterColor = 13, Hue = 28, Saturation = 29, Color = 30, Luminosity = 31;

constexpr bool IsWholeColorMode(int32_t code) {
  return code == DarkerColor || code == LighterColor || (code >= Hue && code <= Luminosity);
}

// The table for colour pixels: the per-channel modes filled, every other code zero.
std::vector<int32_t> ColorTable(int32_t code);

// The table for grey pixels, where every mode goes through the table. The whole-colour
// modes become what they do to a grey colour: darker colour the darker value, lighter
// colour the lighter one, hue, saturation and colour keep the pixel, luminosity takes
// the top value.
std::vector<int32_t> GrayTable(int32_t code);

// B, the blended colour of top t over pixel p (channels in blue, green, red order) for
// a whole-colour mode.
inline void BlendWholeColor(int32_t code, const int32_t p[3], const int32_t t[3], int32_t out[3]) {
  int32_t r = 0, g = 0, b = 0;
  switch (code) {
    case DarkerColor:
    case LighterColor: {
      const int32_t sp = p[2] + 2 * p[1] + p[0], st = t[2] + 2 * t[1] + t[0];
      const bool keep = code == DarkerColor ? sp < st : sp > st;
      const int32_t* src = keep ? p : t;
      out[0] = src[0];
      out[1] = src[1];
      out[2] = src[2];
      return;
    }
    case Hue: Utility::BlendHue(p[2], p[1], p[0], t[2], t[1], t[0], r, g, b); break;
    case Saturation: Utility::BlendSaturation(p[2], p[1], p[0], t[2], t[1], t[0], r, g, b); break;
    case Color: Utility::BlendColor(t[2], t[1], t[0], p[2], p[1], p[0], r, g, b); break;
    default: Utility::BlendColor(p[2], p[1], p[0], t[2], t[1], t[0], r, g, b); break;
  }
  out[0] = b;
  out[1] = g;
  out[2] = r;
}

// p + (b - p) * w / 65025 with the product first and a division that truncates toward
// zero: the weighting by mask and opacity (w = m * opacity).
inline int32_t Weigh(int32_t p, int32_t b, int32_t w) { return p + (b - p) * w / 65025; }

// Weigh for a row of n pixels of bpp bytes, the first `channels` bytes of each:
// dst moves toward blended by mask[i] (null: 255) times alpha[i] (null: the constant
// alpha for every pixel). Exactly Weigh, byte by byte, in 16-bit steps wherever one
// of the two factors is 255, through the byte forms of the run.
void WeighRow(const ByteLanes::Forms& lanes, uint8_t* dst, const uint8_t* blended, const uint8_t* mask, const uint8_t* alpha, int32_t constAlpha,
              int32_t n, int bpp, int channels);

}  // namespace BlendRules
