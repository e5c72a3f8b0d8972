/*
 * Checks gradient noise from the random draws up to the finished sums. A seed drives a generator
 * whose draws fill the gradient tables and then shuffle a permutation, and the noise functions
 * look up their corner gradients through that permutation. The tests pin the generator, rebuild
 * the shuffle from the same draw sequence, and compare the noise with two slow reference functions
 * that read the object's own tables. Draw order matters throughout, because one extra draw shifts
 * every later table entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "filters/perlin_noise.h"
#include "platform/rnd.h"

namespace {

TEST(PerlinNoise, GeneratorFromAHalf) {
  double seed = 0.5;
  // The draw is the new state times 128: 2638017.5 * 128 = 337666240. Its remainder by 512 is 192,
  // the number behind the first gradient below.
  EXPECT_EQ(PerlinNoise::NextRandom(seed), 337666240);
  EXPECT_EQ(seed, 2638017.5);
  // The first draw of a table built from 0.5 is its first 1-D gradient: (192 - 256) / 256.
  EXPECT_EQ(PerlinNoise(0.5).Gradient1()[0], -0.25);
}

// Dividing by 2 to the power 31 is exact in a double, so the results can be compared with
// EXPECT_EQ. The case with INT32_MIN needs products that wrap instead of overflowing a signed
// type.
TEST(PerlinNoise, IntegerNoiseWrapsAt32Bits) {
  struct Case {
    int32_t X, Y;
    uint32_t R;
  };
  for (const Case& k : {Case{0, 0, 1376312589u}, Case{1, 0, 1316808037u}, Case{123456, -654321, 901808453u},
                        Case{INT32_MIN, 1, 854329141u}})
    EXPECT_EQ(PerlinNoise::IntegerNoise2D(k.X, k.Y), double(k.R) / 2147483648.0) << k.X << "," << k.Y;
}

TEST(PerlinNoise, TablesFromOneSeed) {
  // 0.3125 is 5 / 16, exact in float as well as double, so the seed that the default object draws
  // as a float below matches this one.
  const PerlinNoise a(0.3125), b(0.3125), other(0.3126);
  EXPECT_EQ(a.Permutation(), b.Permutation());
  EXPECT_NE(a.Permutation(), other.Permutation());
  // The default object draws its seed from the process generator, as a float.
  platform::Rnd::ScriptDraws({0.3125});
  EXPECT_EQ(PerlinNoise().Permutation(), a.Permutation());
  // An empty script ends the scripted draws, so later tests do not get them.
  platform::Rnd::ScriptDraws({});

  // The shuffle takes draws 1537 to 1792 of the generator.
  double seed = 0.3125;
  // 1536 is 256 entries times the 1 + 2 + 3 components of the three gradient tables, all drawn
  // before the shuffle.
  for (int32_t i = 0; i < 1536; ++i) PerlinNoise::NextRandom(seed);
  std::vector<int32_t> expected(256);
  std::iota(expected.begin(), expected.end(), 0);
  // The partner comes from all 256 places, not just those up to i, and i = 0 draws too. Changing
  // either would give another permutation from the same seed.
  for (int32_t i = 255; i >= 0; --i) std::swap(expected[size_t(i)], expected[size_t(PerlinNoise::NextRandom(seed) % 256)]);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), a.Permutation().begin()));

  // The repeated entries let a lookup add a cell number to a table value without masking: 255 +
  // 255 = 510 still lands in the table.
  for (size_t i = 0; i <= 257; ++i) {
    EXPECT_EQ(a.Permutation()[256 + i], a.Permutation()[i]);
    EXPECT_EQ(a.Gradient1()[256 + i], a.Gradient1()[i]);
    EXPECT_EQ(a.Gradient2()[256 + i].X, a.Gradient2()[i].X);
    EXPECT_EQ(a.Gradient2()[256 + i].Y, a.Gradient2()[i].Y);
    EXPECT_EQ(a.Gradient3()[256 + i].Z, a.Gradient3()[i].Z);
  }
  for (size_t i = 0; i < 256; ++i) {
    const PerlinNoise::GradientTriple& g = a.Gradient3()[i];
    EXPECT_NEAR(g.X * g.X + g.Y * g.Y + g.Z * g.Z, 1.0, 1e-12);
    // Planar gradients are steps of 1/256 in -1 .. 255/256, not normalised.
    for (double v : {a.Gradient2()[i].X, a.Gradient2()[i].Y, a.Gradient1()[i]}) {
      EXPECT_EQ(v * 256, std::floor(v * 256));
      EXPECT_GE(v, -1.0);
      EXPECT_LE(v, 255.0 / 256);
    }
  }
}

// At a whole point the fractions are 0, so only the nearest corner counts and its product with a
// zero distance is 0. Doubling keeps the point whole, so all five octaves vanish too.
TEST(PerlinNoise, ZeroAtWholeNumberPoints) {
  const PerlinNoise n(0.77);
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {3, -7}, {12.0, 5.0}, {-5000, 2}, {1e6, -9}}) {
    EXPECT_EQ(n.SmoothNoise2D(x, y), 0.0) << x << "," << y;
    EXPECT_EQ(n.SmoothNoise3D(x, y, 4), 0.0) << x << "," << y;
    EXPECT_EQ(n.Turbulence2(x, y, 5), 0.0) << x << "," << y;
  }
  EXPECT_EQ(n.Noise1D(17), 0.0);
}

// The noise from the tables, written out with floor cells and the plain interpolation.
double Reference2D(const PerlinNoise& n, double x, double y) {
  const auto& p = n.Permutation();
  // 4096 is 16 * 256, so the shift leaves the cell number modulo 256 alone. For x = -3.3 the sum
  // is 4092.7, cell 4092 & 255 = 252, with a fraction of 0.7.
  const double tx = x + 4096, ty = y + 4096, fx = std::floor(tx), fy = std::floor(ty);
  const int32_t bx = int32_t(fx) & 255, by = int32_t(fy) & 255;
  const double rx = tx - fx, ry = ty - fy;
  auto corner = [&](int32_t i, int32_t j) {
    const auto& g = n.Gradient2()[size_t(p[size_t(p[size_t((bx + i) & 255)] + ((by + j) & 255))])];
    return (rx - i) * g.X + (ry - j) * g.Y;
  };
  const double sx = (3 - 2 * rx) * rx * rx, sy = (3 - 2 * ry) * ry * ry;
  const double a = corner(0, 0) + sx * (corner(1, 0) - corner(0, 0));
  const double b = corner(0, 1) + sx * (corner(1, 1) - corner(0, 1));
  return a + sy * (b - a);
}

double Reference3D(const PerlinNoise& n, double x, double y, double z) {
  const auto& p = n.Permutation();
  const double t[3] = {x + 4096, y + 4096, z + 4096};
  int32_t b[3];
  double r[3], s[3];
  for (int k = 0; k < 3; ++k) {
    b[k] = int32_t(std::floor(t[k])) & 255;
    r[k] = t[k] - std::floor(t[k]);
    s[k] = (3 - 2 * r[k]) * r[k] * r[k];
  }
  auto corner = [&](int32_t i, int32_t j, int32_t l) {
    // Unlike the planar noise, the last sum indexes the gradients directly, with no further
    // permutation lookup. It reaches 255 + 255 = 510 and so relies on the repeated half of
    // Gradient3.
    const int32_t q = p[size_t(p[size_t((b[0] + i) & 255)] + ((b[1] + j) & 255))] + ((b[2] + l) & 255);
    const auto& g = n.Gradient3()[size_t(q)];
    return (r[0] - i) * g.X + (r[1] - j) * g.Y + (r[2] - l) * g.Z;
  };
  auto lerp = [](double w, double u, double v) { return u + w * (v - u); };
  double plane[2];
  for (int32_t l = 0; l < 2; ++l)
    plane[l] = lerp(s[1], lerp(s[0], corner(0, 0, l), corner(1, 0, l)), lerp(s[0], corner(0, 1, l), corner(1, 1, l)));
  return lerp(s[2], plane[0], plane[1]) * 1.5;
}

TEST(PerlinNoise, NoiseBetweenLatticePoints) {
  const PerlinNoise n(0.123);
  bool nonZero = false;
  for (double x : {0.25, 7.6, -3.3, 255.5, 1e5 + 0.7})
    for (double y : {0.5, -12.9, 100.01}) {
      EXPECT_NEAR(n.SmoothNoise2D(x, y), Reference2D(n, x, y), 1e-12) << x << "," << y;
      EXPECT_NEAR(n.SmoothNoise3D(x, y, x - y), Reference3D(n, x, y, x - y), 1e-12) << x << "," << y;
      nonZero = nonZero || n.SmoothNoise2D(x, y) != 0;
    }
  // Guards against a noise and a reference that agree only because both are zero everywhere.
  EXPECT_TRUE(nonZero);
  // One octave is the absolute noise; the second adds half of the noise at twice the point.
  EXPECT_EQ(n.Turbulence2(0.3, 0.6, 0), 0.0);
  EXPECT_EQ(n.Turbulence2(0.3, 0.6, 1), std::fabs(n.SmoothNoise2D(0.3, 0.6)));
  EXPECT_EQ(n.Turbulence2(0.3, 0.6, 2),
            std::fabs(n.SmoothNoise2D(0.3, 0.6)) + std::fabs(n.SmoothNoise2D(2 * 0.3, 2 * 0.6)) / 2);
}

// The noise split by axis is the noise, bit for bit: whole and half cells, cells at the
// table's wrap (255 and 256 apart), negative and far coordinates.
TEST(PerlinNoise, SplitByAxisGivesTheSameBits) {
  const PerlinNoise n(0.77);
  const PerlinNoise::CornerGradients corners = n.MakeCornerGradients();
  for (double x : {0.0, 0.25, 0.5, 1.0, 7.6, -3.3, -4096.0, 255.999, 256.0, 1000.05, 1e5 + 0.7})
    for (double y : {0.0, 0.5, -12.9, 100.01, 255.5, 511.25, -1e4 + 0.3}) {
      // Corners and the x cell must come from the same object, since both depend on its tables;
      // the y cell is static. The comparison is exact, so even a different order of additions may
      // fail it.
      const double split = PerlinNoise::SmoothNoise2D(corners, n.XCellOf(x), PerlinNoise::YCellOf(y));
      EXPECT_EQ(split, n.SmoothNoise2D(x, y)) << x << "," << y;
    }
}

TEST(PerlinNoise, Helpers) {
  EXPECT_EQ(PerlinNoise::SCurve(0.5), 0.5);
  EXPECT_EQ(PerlinNoise::Lerp(2, 6, 0.25), 3.0);
  // The curve turns 0.25 into (3 - 0.5) * 0.0625 = 0.15625 before the interpolation.
  EXPECT_EQ(PerlinNoise::SCurveLerp(2, 6, 0.25), 2 + 4 * 0.15625);
  EXPECT_NEAR(PerlinNoise::CosineLerp(2, 6, 0.5), 4.0, 1e-12);
  // Gain at 0.5 is 0.5 for every g; g = 0.5 leaves every value alone.
  EXPECT_EQ(PerlinNoise::Gain(0.5, 0.8), 0.5);
  EXPECT_NEAR(PerlinNoise::Gain(0.2, 0.5), 0.2, 1e-15);
}

TEST(PerlinNoise, ReferencePermutation) {
  PerlinNoise n(0.5);
  // The table holds zeros at first; loading fills it, and its first entry becomes 151.
  EXPECT_EQ(n.ReferencePermutation()[0], 0);
  n.LoadReferencePermutation();
  const auto& r = n.ReferencePermutation();
  const int32_t head[] = {151, 160, 137, 91, 90, 15}, tail[] = {61, 156, 180};
  EXPECT_TRUE(std::equal(std::begin(head), std::end(head), r.begin()));
  EXPECT_TRUE(std::equal(std::begin(tail), std::end(tail), r.begin() + 253));
  std::vector<int32_t> sorted(r.begin(), r.begin() + 256);
  std::sort(sorted.begin(), sorted.end());
  for (int32_t i = 0; i < 256; ++i) {
    // Sorted, the first half must read 0 to 255, which proves that each value occurs exactly once.
    EXPECT_EQ(sorted[size_t(i)], i);
    EXPECT_EQ(r[256 + size_t(i)], r[size_t(i)]);
  }
  // The noise keeps its own shuffled table.
  EXPECT_EQ(n.Permutation(), PerlinNoise(0.5).Permutation());
}

}  // namespace
