#pragma once
// Hue and saturation: the shift of a pixel, and its form in the wide lanes.
#include <array>
#include <cstdint>

#include "adjust/hls_model.h"
#include "base/pixel_math.h"
#include "base/simd.h"

namespace huesaturation {

// A whole turn of hue and full saturation in the model's steps (hls_model.h).
inline constexpr int32_t kHueTurn = 1440;
inline constexpr int32_t kFullSaturation = 1024;

struct HlsShift {
  int32_t HueOffset = 0, SatOffset = 0;
  bool Colorize = false;
  std::array<int32_t, 256> Light{};

  void Apply(uint8_t& r, uint8_t& g, uint8_t& b) const {
    const HlsColour c = ToHls(r, g, b);
    int32_t h = Colorize ? HueOffset + kHueTurn / 2 : c.H + HueOffset;
    // Onto the circle; a whole turn itself stays, the same colour as 0. Offsets beyond
    // the dialog's range wrap as often as they need.
    if (h < 0 || h > kHueTurn) h = (h % kHueTurn + kHueTurn) % kHueTurn;
    const int32_t s = Clamp(c.S + SatOffset, 0, kFullSaturation);
    int32_t nr, ng, nb;
    FromHls(h, s, c.L2, nr, ng, nb);
    r = uint8_t(Light[size_t(nr)]);
    g = uint8_t(Light[size_t(ng)]);
    b = uint8_t(Light[size_t(nb)]);
  }
};

// The front of a row eight or sixteen pixels at a time in the wide lanes, where the hue
// offset needs at most one turn to come back onto the circle; the number of pixels done.
using ShiftFront = int32_t (*)(const HlsShift& shift, const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp);

// The form of `level`, filled once where a run starts; null where it offers no lanes.
struct ShiftForms {
  ShiftFront Front = nullptr;
};
ShiftForms ShiftFormsAt(Simd::Level level);

}  // namespace huesaturation
