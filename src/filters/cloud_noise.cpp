#include "filters/cloud_noise.h"

#include <cmath>

#include "base/pixel_math.h"
#include "image/utility_color.h"
#include "platform/rnd.h"

namespace cloudnoise {

// Public data: the permutation published with the reference implementation of the
// improved noise (2002).
const uint8_t kPermutation[256] = {
    151, 160, 137,  91,  90,  15, 131,  13, 201,  95,  96,  53, 194, 233,   7, 225,
    140,  36, 103,  30,  69, 142,   8,  99,  37, 240,  21,  10,  23, 190,   6, 148,
    247, 120, 234,  75,   0,  26, 197,  62,  94, 252, 219, 203, 117,  35,  11,  32,
     57, 177,  33,  88, 237, 149,  56,  87, 174,  20, 125, 136, 171, 168,  68, 175,
     74, 165,  71, 134, 139,  48,  27, 166,  77, 146, 158, 231,  83, 111, 229, 122,
     60, 211, 133, 230, 220, 105,  92,  41,  55,  46, 245,  40, 244, 102, 143,  54,
     65,  25,  63, 161,   1, 216,  80,  73, 209,  76, 132, 187, 208,  89,  18, 169,
    200, 196, 135, 130, 116, 188, 159,  86, 164, 100, 109, 198, 173, 186,   3,  64,
     52, 217, 226, 250, 124, 123,   5, 202,  38, 147, 118, 126, 255,  82,  85, 212,
    207, 206,  59, 227,  47,  16,  58,  17, 182, 189,  28,  42, 223, 183, 170, 213,
    119, 248, 152,   2,  44, 154, 163,  70, 221, 153, 101, 155, 167,  43, 172,   9,
    129,  22,  39, 253,  19,  98, 108, 110,  79, 113, 224, 232, 178, 185, 112, 104,
    218, 246,  97, 228, 251,  34, 242, 193, 238, 210, 144,  12, 191, 179, 162, 241,
     81,  51, 145, 235, 249,  14, 239, 107,  49, 192, 214,  31, 181, 199, 106, 157,
    184,  84, 204, 176, 115, 121,  50,  45, 127,   4, 150, 254, 138, 236, 205,  93,
    222, 114,  67,  29,  24,  72, 243, 141, 128, 195,  78,  66, 215,  61, 156, 180,
};

namespace {

// a is dx for codes below 8, otherwise dy, negated when bit 0 is set; b is added, or
// subtracted when bit 1 is set. The clouds take b = dy below 4 and dx above; the fire
// (the reference choice on the plane z = 0) dy below 4, dx for 12 and 14, else nothing.
GradientCoefficients Coefficients(Lattice lattice) {
  GradientCoefficients g{};
  for (int32_t h = 0; h < 16; ++h) {
    const int32_t sa = (h & 1) ? -1 : 1, sb = (h & 2) ? -1 : 1;
    int32_t x = 0, y = 0;
    (h < 8 ? x : y) += sa;
    if (h < 4) y += sb;
    else if (lattice == Lattice::Clouds || h == 12 || h == 14) x += sb;
    g.X[h] = int8_t(x);
    g.Y[h] = int8_t(y);
  }
  return g;
}

}  // namespace

const GradientCoefficients& GradientsOf(Lattice lattice) {
  static const GradientCoefficients clouds = Coefficients(Lattice::Clouds);
  static const GradientCoefficients fire = Coefficients(Lattice::Fire);
  return lattice == Lattice::Clouds ? clouds : fire;
}

const int32_t* DoubledPermutation() {
  static const auto table = [] {
    struct Table {
      int32_t V[512];
    } t{};
    for (int32_t i = 0; i < 512; ++i) t.V[i] = kPermutation[i & 255];
    return t;
  }();
  return table.V;
}

uint8_t CloudChannel(double t, int32_t back, int32_t fore) {
  return ClampToByte(RoundHalfEven(t * double(fore - back) + double(back)));
}

CloudRgb CloudRgbOf(int32_t colorRef) {
  CloudRgb c;
  Utility::SplitRgb(colorRef, c.R, c.G, c.B);
  return c;
}

uint8_t DrawSeedByte() {
  const double r = platform::Rnd::Next();
  return uint8_t(Clamp(int32_t(std::floor(r * 256.0)), 0, 255));
}

}  // namespace cloudnoise
