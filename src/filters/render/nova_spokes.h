#pragma once
// The spokes of the nova render: per spoke a brightness and a colour whose hue walks at
// random from spoke to spoke around the given colour's hue, seven numbers drawn per
// spoke in order; and the spoke a pixel lies on, by its angle around the centre.
#include <cstdint>
#include <vector>

#include "filters/row_lanes.h"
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

// One row segment of the nova: columns x0 .. x1 of a row that lies v radii below the
// centre, the pixels at `p` (`bpp` bytes apart) lit over their old values and weighted
// by the mask bytes (nullptr: all 255); `rows` the row kernels' forms.
void NovaRow(const Spokes& spokes, int32_t x0, int32_t x1, double centerX, double radius, double v,
             const uint8_t* mask, uint8_t* p, int32_t bpp, const rowlanes::RowForms& rows);

}  // namespace nova
