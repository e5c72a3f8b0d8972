#pragma once
// The elements of the lens flare: five rings around the light point and nineteen
// reflections along the line from the light point through the image's middle. Each
// element moves every channel towards 255 by a share of its distance from 255, so white
// stays white and nothing ever darkens.
#include <cstdint>

namespace flare {

// Sizes around the light point, in pixels, for an image `width` wide at `scale` percent.
struct RingSizes {
  int64_t Centre = 0, Glow = 0, Inner = 0, Outer = 0, Halo = 0;
  int64_t Reflections = 0;  // M, the unit of the reflection sizes
};
RingSizes RingSizesOf(int64_t width, int64_t scale);

constexpr int32_t kReflectionCount = 19;

struct Reflection {
  int32_t Kind = 1;    // 1 disc, 2 soft disc, 3 ring-edged disc, 4 thin ring
  int64_t X = 0, Y = 0;  // image coordinates
  int64_t Size = 0;
  int32_t Colour[3] = {};  // blue, green, red
};

struct Reflections {
  Reflection Item[kReflectionCount];
};
// Places the reflections for the light at (pointX, pointY) on a width x height image.
Reflections DrawFlareElement(int64_t pointX, int64_t pointY, int64_t width, int64_t height, int64_t m);

// The reflections that can reach a row, in their order, each with the columns it can
// reach and its squared vertical offset (reflection row - y). Most reflections light a
// small area of the picture: the others are left out of the row's pixels.
struct RowReflections {
  int32_t Count = 0;
  int32_t Index[kReflectionCount] = {};
  int64_t First[kReflectionCount] = {}, Last[kReflectionCount] = {};
  double Dy2[kReflectionCount] = {};
};
RowReflections ReflectionsOfRow(const Reflections& refl, int64_t y);

// The squared distance from the light point beyond which no ring adds anything.
double RingReach2(const RingSizes& rings);

// Lights one blue-green-red pixel at column x of the row: dist the rounded distance to
// the light point (any value past the ring reach when none of them reaches the pixel).
void LightPixel(uint8_t* px, int64_t x, int64_t dist, const RingSizes& rings, const Reflections& refl,
                const RowReflections& row);

}  // namespace flare
