#pragma once
// The colours of the fire render: a flame level from the band value and the pixel's old
// brightness, and the colour of a level, from black through red and yellow to white.
#include <cmath>
#include <cstdint>

#include "base/pixel_math.h"

namespace flame {

// The level of band value f over a pixel of brightness sum s = blue + 2 green + red.
inline double Level(double f, int32_t s) {
  const double level = 1.0 - std::fabs(3.0 * s / 1024.0 - (std::fabs(f * f - 1.0) + 1.0));
  return level > 0 ? level : 0.0;  // negative and not-a-number levels are dark
}

struct Colour {
  uint8_t R, G, B;
};

// Red 300 L, green 300 L^3, blue 300 L^8, rounded to even and clamped.
inline Colour ColourOf(double level) {
  return {ClampToByte(300.0 * level), ClampToByte(300.0 * std::pow(level, 3.0)),
          ClampToByte(300.0 * std::pow(level, 8.0))};
}

}  // namespace flame
