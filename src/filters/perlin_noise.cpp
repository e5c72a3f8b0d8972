/*
 * Draws the permutation and gradient tables from one seed and evaluates gradient noise on them,
 * next to a few pure helpers. Both constructors go through Build, which fills the tables and then
 * copies their start past entry 255. The const noise methods only read them: a lookup adds a cell
 * index to a permutation entry and lands in the copied part when the sum exceeds 255.
 */
#include "filters/perlin_noise.h"

#include <cmath>

#include "base/pixel_math.h"
#include "filters/cloud_noise.h"
#include "platform/rnd.h"

namespace {

using perlin::Cell;
using perlin::CellOf;
using perlin::L;

// One component of a drawn gradient: ((r mod 512) - 256) / 256.
inline double GradientComponent(int32_t r) { return double((r & 511) - 256) / 256.0; }

}  // namespace

PerlinNoise::PerlinNoise() { Build(double(float(platform::Rnd::Next()))); }

PerlinNoise::PerlinNoise(double seed) { Build(seed); }

// The state is the remainder modulo 2^24, kept as the fraction of t. From seed 0, t is 2531011 /
// 2^24, the new seed 2531011 and the result 323969408.
int32_t PerlinNoise::NextRandom(double& seed) {
  const double t = (seed * 214013.0 + 2531011.0) / 16777216.0;
  seed = (t - std::trunc(t)) * 16777216.0;
  return int32_t(std::nearbyint(seed / 16777216.0 * 2147483647.0));
}

// The order of draws is part of the result: six for each entry, then one for each swap. Another
// order gives other noise for the same seed.
void PerlinNoise::Build(double seed) {
  seed_ = seed;
  for (int32_t i = 0; i < 256; ++i) {
    permutation_[size_t(i)] = i;
    const int32_t r1 = NextRandom(seed_), r2 = NextRandom(seed_), r3 = NextRandom(seed_);
    const int32_t r4 = NextRandom(seed_), r5 = NextRandom(seed_), r6 = NextRandom(seed_);
    gradient1_[size_t(i)] = GradientComponent(r1);
    gradient2_[size_t(i)] = {GradientComponent(r2), GradientComponent(r3)};
    GradientTriple g{GradientComponent(r4), GradientComponent(r5), GradientComponent(r6)};
    const double length = std::sqrt(g.X * g.X + g.Y * g.Y + g.Z * g.Z);
    // Three zero components have no direction, so that gradient stays zero instead of dividing by
    // 0. Only the 3D gradients get unit length.
    if (length != 0) g = {g.X / length, g.Y / length, g.Z / length};
    gradient3_[size_t(i)] = g;
  }
  // Swaps keep the table a permutation of 0 .. 255, which bounds the index sums of the lookups.
  for (int32_t i = 255; i >= 0; --i) {
    const int32_t j = NextRandom(seed_) % 256;
    std::swap(permutation_[size_t(i)], permutation_[size_t(j)]);
  }
  // Entries 256 .. 513 repeat 0 .. 257, so a table index plus a cell index never wraps.
  for (size_t i = 0; i <= 257; ++i) {
    // The loop must ascend: at i = 256 and 257 it reads entries written at i = 0 and 1.
    permutation_[256 + i] = permutation_[i];
    gradient1_[256 + i] = gradient1_[i];
    gradient2_[256 + i] = gradient2_[i];
    gradient3_[256 + i] = gradient3_[i];
  }
}

// The frequency grows 1, 2, 3 and does not double, while the weight halves. No octaves give 0.
double PerlinNoise::Turbulence2(double x, double y, int32_t octaves) const {
  double sum = 0, weight = 1;
  for (int32_t i = 1; i <= octaves; ++i) {
    sum += std::fabs(SmoothNoise2D(double(i) * x, double(i) * y)) / weight;
    weight *= 2;
  }
  return sum;
}

double PerlinNoise::Noise1D(double x) const {
  // 4096 is a multiple of 256, so the shift keeps the index: x = -0.25 gives cell 255 with local
  // 0.75, and b1 wraps to 0.
  const Cell c = CellOf(x + 4096);
  const int32_t b0 = c.Index, b1 = (b0 + 1) & 255;
  const double r0 = c.Local, r1 = r0 - 1;
  const double u = r0 * gradient1_[size_t(permutation_[size_t(b0)])];
  const double v = r1 * gradient1_[size_t(permutation_[size_t(b1)])];
  return Lerp(u, v, SCurve(r0)) * 2.3;
}

double PerlinNoise::SmoothNoise3D(double x, double y, double z) const {
  const Cell cx = CellOf(x + 4096), cy = CellOf(y + 4096), cz = CellOf(z + 4096);
  const int32_t bx0 = cx.Index, bx1 = (bx0 + 1) & 255, by0 = cy.Index, by1 = (by0 + 1) & 255;
  const int32_t bz0 = cz.Index, bz1 = (bz0 + 1) & 255;
  const double rx0 = cx.Local, rx1 = rx0 - 1, ry0 = cy.Local, ry1 = ry0 - 1, rz0 = cz.Local, rz1 = rz0 - 1;
  // x and y go through the permutation, while z is added straight to the gradient index, at most
  // 255 + 255 = 510.
  const int32_t i = permutation_[size_t(bx0)], j = permutation_[size_t(bx1)];
  const int32_t b00 = permutation_[size_t(i + by0)], b10 = permutation_[size_t(j + by0)];
  const int32_t b01 = permutation_[size_t(i + by1)], b11 = permutation_[size_t(j + by1)];
  const double sx = SCurve(rx0), sy = SCurve(ry0), sz = SCurve(rz0);
  auto dot = [this](int32_t q, double u, double v, double w) {
    const GradientTriple& g = gradient3_[size_t(q)];
    return u * g.X + v * g.Y + w * g.Z;
  };
  const double c = L(sy, L(sx, dot(b00 + bz0, rx0, ry0, rz0), dot(b10 + bz0, rx1, ry0, rz0)),
                     L(sx, dot(b01 + bz0, rx0, ry1, rz0), dot(b11 + bz0, rx1, ry1, rz0)));
  const double d = L(sy, L(sx, dot(b00 + bz1, rx0, ry0, rz1), dot(b10 + bz1, rx1, ry0, rz1)),
                     L(sx, dot(b01 + bz1, rx0, ry1, rz1), dot(b11 + bz1, rx1, ry1, rz1)));
  return L(sz, c, d) * 1.5;
}

PerlinNoise::CornerGradients PerlinNoise::MakeCornerGradients() const {
  CornerGradients g;
  for (size_t k = 0; k < g.size(); ++k) g[k] = gradient2_[size_t(permutation_[k])];
  return g;
}

void PerlinNoise::LoadReferencePermutation() {
  for (size_t i = 0; i < 256; ++i)
    referencePermutation_[i] = referencePermutation_[256 + i] = cloudnoise::kPermutation[i];
}

double PerlinNoise::SCurveLerp(double a, double b, double t) {
  const double s = SCurve(t);
  return (1.0 - s) * a + s * b;
}

double PerlinNoise::CosineLerp(double a, double b, double t) {
  const double w = (1.0 - std::cos(t * 3.14159265358979)) / 2.0;
  return (1.0 - w) * a + w * b;
}

// g = 0.5 returns x unchanged; g = 0.25 takes 0.25 to 0.125 and 0.75 to 0.875. g must not be 0.
double PerlinNoise::Gain(double x, double g) {
  const double b = (1.0 - 2.0 * x) * (1.0 / g - 2.0);
  return x < 0.5 ? x / (b + 1.0) : (b - x) / (b - 1.0);
}

// Unsigned arithmetic lets negative coordinates wrap. Points with equal x + 57 y share a value,
// such as (57, 0) and (0, 1).
double PerlinNoise::IntegerNoise2D(int32_t x, int32_t y) {
  uint32_t n = uint32_t(x) + 57u * uint32_t(y);
  n ^= n << 13;
  const uint32_t r = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
  return double(r) / 2147483648.0;
}
