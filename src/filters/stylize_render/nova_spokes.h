#pragma once
// The spokes of the nova render: per spoke a brightness and a colour whose hue walks at
// random from spoke to spoke around the given colour's hue, seven numbers drawn per
// spoke in order; and the spoke a pixel lies on, by its angle around the centre.
#include <cstdint>
#include <vector>

#include "platform/colors.h"

namespace nova {

struct SpokeColour {
  float R = 0, G = 0, B = 0;  // fractions 0 .. 1
};

struct Spokes {
  std::vector<float> Brightness;
  std::vector<SpokeColour> Colour;
};

// n spokes (n >= 1) around colour, the hue walking up to randomHue / 2 degrees each way.
Spokes DrawSpokes(COLORREF colour, int32_t n, int32_t randomHue);

// The angle of offset (u, v) from the downward direction, -pi .. pi (atan2 with the
// horizontal offset first).
double SpokeAngle(double u, double v);

// The new blue, green, red bytes of a pixel at (u, v) radii from the centre over the
// old ones.
void NovaPixel(const Spokes& spokes, double u, double v, const uint8_t* old, uint8_t* out);

}  // namespace nova
