/*
 * Works out the geometry of a lens flare and adds its light to one pixel at a time. RingSizesOf
 * and DrawFlareElement fix the sizes, places and colours for the image, ReflectionsOfRow narrows
 * the reflections to those that can touch a row, and LightPixel applies the rings and then that
 * row's reflections. Each step moves a channel part of the way towards 255, so the order of the
 * steps affects the rounded result.
 */
#include "filters/render/flare_elements.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/pixel_math.h"

namespace flare {

namespace {

// Size is a fraction of the m given to DrawFlareElement. Position is a factor along the line from
// the light through the image middle: 0 is the middle, 1 the mirrored light, and negative values
// lie on the light's side.
struct Row {
  int32_t Kind;
  double Size, Position;
  int32_t R, G, B;
};
constexpr Row kReflections[kReflectionCount] = {
    {1, 0.027, 0.6699, 0, 14, 113},   {1, 0.01, 0.2692, 90, 181, 142},  {1, 0.005, -0.0112, 56, 140, 106},
    {2, 0.031, 0.649, 9, 29, 19},     {2, 0.015, 0.4696, 24, 14, 0},    {2, 0.037, 0.4087, 24, 14, 0},
    {2, 0.022, -0.2003, 42, 19, 0},   {2, 0.025, -0.4103, 0, 9, 17},    {2, 0.058, -0.4503, 0, 4, 10},
    {2, 0.017, -0.5112, 5, 5, 14},    {2, 0.2, -1.496, 9, 4, 0},        {2, 0.5, -1.496, 9, 4, 0},
    {3, 0.075, 0.4487, 34, 19, 0},    {3, 0.1, 1, 14, 26, 0},           {3, 0.039, -1.301, 10, 25, 13},
    {4, 0.19, 1.309, 9, 0, 17},       {4, 0.195, 1.309, 9, 16, 5},      {4, 0.2, 1.309, 17, 4, 0},
    {4, 0.038, -1.301, 17, 4, 0}};

// The colours of the rings, blue, green, red.
constexpr int32_t kCentre[3] = {239, 239, 239}, kGlow[3] = {245, 245, 245}, kInner[3] = {43, 38, 255},
                  kOuter[3] = {64, 59, 69}, kHalo[3] = {4, 15, 80};

int64_t Size(double v) { return RoundHalfEven64(v); }

// c + round((255 - c) f k) \ 255 with f in single precision.
int32_t AddShare(int32_t c, float f, int32_t k) {
  // With c = 55, f = 0.5 and k = 51 the product is 5100, a share of 20, giving 75. The division
  // truncates.
  return c + int32_t(RoundHalfEven64(double(float(255 - c) * f * float(k))) / 255);
}

// c + (255 - c) k (s - d)^2 \ (255 s^2): the integer quotient, which passes 64 bits for
// sizes of millions of pixels.
int32_t AddQuotient(int32_t c, int32_t k, int64_t s, int64_t dist) {
  // Callers test dist < s first, so for distances from 0 up s is positive and the divisor is not
  // zero.
  const __int128 d = s - dist;
  const __int128 num = __int128(255 - c) * k * d * d;
  return c + int32_t(num / (__int128(255) * s * s));
}

}  // namespace

// Scale is a percentage of sizes proportional to the width. At width 800 and scale 100 the second
// size is 62.5, which rounds half to even to 62.
RingSizes RingSizesOf(int64_t width, int64_t scale) {
  const double w = double(width), s = double(scale);
  return {Size(w * 0.0375 * s / 100),     Size(s * w * 0.078125 / 100), Size(s * w * 0.1796875 / 100),
          Size(s * w * 0.3359375 / 100), Size(s * w * 0.084375 / 100),  Size(w * s / 100)};
}

Reflections DrawFlareElement(int64_t pointX, int64_t pointY, int64_t width, int64_t height, int64_t m) {
  const int64_t xh = RoundHalfEven64(double(width) / 2), yh = RoundHalfEven64(double(height) / 2);
  // Points from the light to the middle: with width 800 and pointX 300, dx is 100, so Position 1
  // lands on 500.
  const int64_t dx = xh - pointX, dy = yh - pointY;
  Reflections out;
  for (int32_t i = 0; i < kReflectionCount; ++i) {
    const Row& r = kReflections[i];
    Reflection& e = out.Item[i];
    e.Kind = r.Kind;
    e.Size = Size(double(m) * r.Size);
    // The thirteenth lies on the light point mirrored through the middle, without rounding.
    e.X = r.Position == 1 ? xh + dx : int64_t(std::floor(double(xh) + r.Position * double(dx)));
    e.Y = r.Position == 1 ? yh + dy : int64_t(std::floor(double(yh) + r.Position * double(dy)));
    // Stored as blue, green, red to match the byte order of the pixel.
    e.Colour[0] = r.B, e.Colour[1] = r.G, e.Colour[2] = r.R;
  }
  return out;
}

namespace {

// How far from its point reflection e can light a pixel: inside its size, or for the thin
// ring within 1.04 of it; with room to spare, so that no pixel it lights is left out.
double ReachOf(const Reflection& e) {
  const double s = double(e.Size);
  return (e.Kind == 4 ? 1.05 * s : 1.0001 * s) + 2;
}

}  // namespace

// Keeps the table order, which LightPixel's rounding depends on. First and Last are a generous
// span; the exact distance test is made per pixel.
RowReflections ReflectionsOfRow(const Reflections& refl, int64_t y) {
  RowReflections row;
  for (int32_t i = 0; i < kReflectionCount; ++i) {
    const Reflection& e = refl.Item[i];
    if (e.Size <= 0) continue;  // a reflection of size 0 adds nothing
    const double dy = double(e.Y - y), dy2 = dy * dy, reach = ReachOf(e), left = reach * reach - dy2;
    if (!(left > 0)) continue;
    const double half = std::ceil(std::sqrt(left)) + 1;
    const int32_t n = row.Count++;
    row.Index[n] = i;
    row.Dy2[n] = dy2;
    // A half width this large could overflow the 64-bit sum, so the span is left open instead.
    row.First[n] = half >= 4e18 ? INT64_MIN : e.X - int64_t(half);
    row.Last[n] = half >= 4e18 ? INT64_MAX : e.X + int64_t(half);
  }
  return row;
}

double RingReach2(const RingSizes& z) {
  // The halo lights up to 1.07 of its size, which the extra tenth covers. The 0 keeps the reach
  // positive when no ring has a size.
  const int64_t widest = std::max({int64_t(0), z.Centre, z.Glow, z.Inner, z.Outer, z.Halo + z.Halo / 10 + 1});
  const double reach = double(widest) * 1.001 + 2;
  return reach * reach;
}

void LightPixel(uint8_t* px, int64_t x, int64_t dist, const RingSizes& rings, const Reflections& refl,
                const RowReflections& row) {
  // Wider than a byte, so the sums are clamped only once, at the end.
  int32_t c[3] = {px[0], px[1], px[2]};
  const RingSizes& z = rings;
  if (dist < z.Centre)
    for (int32_t k = 0; k < 3; ++k) c[k] = AddQuotient(c[k], kCentre[k], z.Centre, dist);
  if (dist < z.Glow) {
    const double g = double(z.Glow - dist), sg2 = 255.0 * double(z.Glow) * double(z.Glow);
    // Blue is rounded in floating point while green and red truncate in integers, so equal inputs
    // can differ by one.
    c[0] = RoundHalfEven((255 - c[0]) / sg2 * g * g * kGlow[0] + c[0]);
    for (int32_t k = 1; k < 3; ++k) c[k] = AddQuotient(c[k], kGlow[k], z.Glow, dist);
  }
  auto ring = [&](int64_t s, const int32_t* colour) {
    if (dist >= s) return;
    const double d = double(s - dist), q = d * d / (255.0 * double(s) * double(s));
    for (int32_t k = 0; k < 3; ++k) c[k] = RoundHalfEven((255 - c[k]) * colour[k] * q + c[k]);
  };
  ring(z.Inner, kInner);
  ring(z.Outer, kOuter);
  if (z.Halo > 0) {
    // The halo peaks at its own radius and fades out 7 percent to either side: at size 200 and
    // distance 207, f is 0.5.
    const double d = std::fabs(double(dist - z.Halo) / (double(z.Halo) * 0.07));
    if (d < 1)
      for (int32_t k = 0; k < 3; ++k) c[k] = AddShare(c[k], float(1 - d), kHalo[k]);
  }
  for (int32_t n = 0; n < row.Count; ++n) {
    if (x < row.First[n] || x > row.Last[n]) continue;
    const Reflection& e = refl.Item[row.Index[n]];
    const double ex = double(e.X - x), s = double(e.Size);
    const double d = std::sqrt(ex * ex + row.Dy2[n]);
    float f;
    if (e.Kind == 4) {
      // Below 1 only for d between 0.96 and 1.04 of s, with full strength at d = s.
      const double ring = std::fabs(25 - 25 * d / s);
      if (!(ring < 1)) continue;
      f = float(1 - ring);
    } else {
      if (!(s - d > 0)) continue;
      if (e.Kind == 1) {
        f = float((s - d) * (s - d) / (s * s));
      } else if (e.Kind == 2) {
        f = float((s - d) / (0.15 * s));
        // Inside 0.85 of the size the disc is flat at full colour; outside that it fades to the
        // edge.
        if (f > 1) {
          for (int32_t k = 0; k < 3; ++k) c[k] += e.Colour[k] * (255 - c[k]) / 255;
          continue;
        }
      } else {
        f = float((s - d) / (0.12 * s));
        // Past the thin rim the light falls towards the middle: with s = 100 and d = 40, f goes
        // from 5 to 0.4, and at d = 0 it reaches about 0.
        if (f > 1) f = float(1 - 0.12 * double(f));
      }
    }
    for (int32_t k = 0; k < 3; ++k) c[k] = AddShare(c[k], f, e.Colour[k]);
  }
  for (int32_t k = 0; k < 3; ++k) px[k] = ClampToByte(c[k]);
}

}  // namespace flare
