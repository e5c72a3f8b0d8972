#pragma once
// Gradient noise on a permutation and gradient tables of its own, drawn once when the
// object is made from a small generator seeded by one draw of the process generator.
// After that the object never changes: the same point gives the same value, from any
// thread and in any order. The texture painters (wood, turbulence texture, marble, caustics)
// are members as well; they are defined with the texture operations.
#include <array>
#include <cstdint>

class CImage;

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
  // 0 wherever both coordinates are whole numbers; not scaled.
  double SmoothNoise2D(double x, double y) const;
  double SmoothNoise3D(double x, double y, double z) const;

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
