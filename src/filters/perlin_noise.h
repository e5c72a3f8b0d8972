#pragma once
// Gradient noise on a permutation and gradient tables of its own, drawn once when the
// object is made from a small generator seeded by one draw of the process generator.
// After that the object never changes: the same point gives the same value, from any
// thread and in any order. The texture painters (wood, turbulence texture, marble, caustics)
// are members as well; they are defined with the texture operations.
#include <array>
#include <cstdint>

#include "base/pixel_math.h"

class CImage;

namespace perlin {

// The cell of t: round(t - 0.5), the floor except that a whole number may take the cell
// below with a local coordinate of 1 (the value is the same either way). The rounding is
// inline: it stands on the hottest line of every noise function.
struct Cell {
  int32_t Index;  // AND 255
  double Local;   // t - cell, in [0, 1]
};
inline Cell CellOf(double t) {
  const double a = RoundHalfEvenSmall(t - 0.5);
  return {int32_t(uint32_t(int64_t(a)) & 255u), t - a};
}

inline double L(double w, double u, double v) { return u + w * (v - u); }

}  // namespace perlin

class PerlinNoise {
 public:
  struct GradientPair {
    double X, Y;
  };
  struct GradientTriple {
    double X, Y, Z;
  };
  static constexpr int32_t kTableSize = 514;

  // Seeded by one draw of the process generator (a single-precision value widened).
  PerlinNoise();
  // Seeded by `seed`, for callers that bring their own first value.
  explicit PerlinNoise(double seed);

  // Sum over octaves i = 1 .. octaves of |SmoothNoise2D(i x, i y)| / 2^(i - 1).
  double Turbulence2(double x, double y, int32_t octaves) const;
  double Noise1D(double x) const;
  // 0 wherever both coordinates are whole numbers; not scaled. Inline: the painters call
  // it several times a pixel.
  double SmoothNoise2D(double x, double y) const {
    using perlin::L;
    const perlin::Cell cx = perlin::CellOf(x + 4096), cy = perlin::CellOf(y + 4096);
    const int32_t bx0 = cx.Index, bx1 = (bx0 + 1) & 255, by0 = cy.Index, by1 = (by0 + 1) & 255;
    const double rx0 = cx.Local, rx1 = rx0 - 1, ry0 = cy.Local, ry1 = ry0 - 1;
    const int32_t i = permutation_[size_t(bx0)], j = permutation_[size_t(bx1)];
    const GradientPair& g00 = gradient2_[size_t(permutation_[size_t(i + by0)])];
    const GradientPair& g10 = gradient2_[size_t(permutation_[size_t(j + by0)])];
    const GradientPair& g01 = gradient2_[size_t(permutation_[size_t(i + by1)])];
    const GradientPair& g11 = gradient2_[size_t(permutation_[size_t(j + by1)])];
    const double sx = SCurve(rx0), sy = SCurve(ry0);
    const double a = L(sx, rx0 * g00.X + ry0 * g00.Y, rx1 * g10.X + ry0 * g10.Y);
    const double b = L(sx, rx0 * g01.X + ry1 * g01.Y, rx1 * g11.X + ry1 * g11.Y);
    return L(sy, a, b);
  }
  double SmoothNoise3D(double x, double y, double z) const;

  // SmoothNoise2D split by axis, for painters that sample along rows and columns: the
  // cell of each coordinate made once (XCellOf, YCellOf) and the corner gradients looked
  // up through the permutation once (CornerGradients, entry k the gradient of
  // permutation k). The same products and sums in the same order give the same value.
  struct XCell {
    double R0, R1, S;  // local coordinate, less 1, its s-curve
    int32_t I, J;      // the permutation at the cell and the next
  };
  struct YCell {
    double R0, R1, S;
    int32_t B0, B1;  // the cell and the next, AND 255
  };
  using CornerGradients = std::array<GradientPair, 512>;
  XCell XCellOf(double x) const {
    const perlin::Cell c = perlin::CellOf(x + 4096);
    return {c.Local, c.Local - 1, SCurve(c.Local), permutation_[size_t(c.Index)],
            permutation_[size_t((c.Index + 1) & 255)]};
  }
  static YCell YCellOf(double y) {
    const perlin::Cell c = perlin::CellOf(y + 4096);
    return {c.Local, c.Local - 1, SCurve(c.Local), c.Index, (c.Index + 1) & 255};
  }
  CornerGradients MakeCornerGradients() const;
  static double SmoothNoise2D(const CornerGradients& g, const XCell& x, const YCell& y) {
    using perlin::L;
    const GradientPair& g00 = g[size_t(x.I + y.B0)];
    const GradientPair& g10 = g[size_t(x.J + y.B0)];
    const GradientPair& g01 = g[size_t(x.I + y.B1)];
    const GradientPair& g11 = g[size_t(x.J + y.B1)];
    const double a = L(x.S, x.R0 * g00.X + y.R0 * g00.Y, x.R1 * g10.X + y.R0 * g10.Y);
    const double b = L(x.S, x.R0 * g01.X + y.R1 * g01.Y, x.R1 * g11.X + y.R1 * g11.Y);
    return L(y.S, a, b);
  }

  // The painters: the selected area of `image`, no events (the operation raises them).
  bool PaintWood(CImage& image, int32_t scaleXY, int32_t stretch, int32_t rings, int32_t angle,
                 int32_t backColor) const;
  bool PaintTexture(CImage& image, int32_t scaleXY, int32_t stretch, int32_t octaves, int32_t angle,
                    int32_t backColor) const;
  bool PaintMarble(CImage& image, int32_t scaleXY, int32_t turbulence, int32_t edge) const;
  bool PaintCaustics(CImage& image, int32_t scaleXY, int32_t amount, int32_t dispersion, int32_t backColor) const;

  // The published 256-entry permutation of the improved noise, twice; nothing reads it.
  void LoadReferencePermutation();

  const std::array<int32_t, kTableSize>& Permutation() const { return permutation_; }
  const std::array<double, kTableSize>& Gradient1() const { return gradient1_; }
  const std::array<GradientPair, kTableSize>& Gradient2() const { return gradient2_; }
  const std::array<GradientTriple, kTableSize>& Gradient3() const { return gradient3_; }
  const std::array<int32_t, 512>& ReferencePermutation() const { return referencePermutation_; }

  // The generator of the tables: advances `seed` and returns 0 .. 2147483647.
  static int32_t NextRandom(double& seed);
  // Pure helpers.
  static double SCurve(double t) { return (3.0 - 2.0 * t) * t * t; }
  static double Lerp(double a, double b, double t) { return (1.0 - t) * a + t * b; }
  static double SCurveLerp(double a, double b, double t);
  static double CosineLerp(double a, double b, double t);
  static double Gain(double x, double g);
  // A hash of a lattice point in [0, 1), its arithmetic wrapping at 32 bits.
  static double IntegerNoise2D(int32_t x, int32_t y);

 private:
  void Build(double seed);

  double seed_ = 0;
  std::array<int32_t, kTableSize> permutation_{};
  std::array<double, kTableSize> gradient1_{};
  std::array<GradientPair, kTableSize> gradient2_{};
  std::array<GradientTriple, kTableSize> gradient3_{};
  std::array<int32_t, 512> referencePermutation_{};
};
