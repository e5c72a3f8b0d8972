#pragma once
#include <cstdint>
#include <vector>

// The colour ramp of the ramp gradients (linear, radial, angle, reflected): 4096
// entries from the first stop (0) to the last (4095), plus the two end colours that
// the area before the start and beyond the end takes flat.
namespace GradientRamp {

constexpr int32_t kRampSize = 4096;
constexpr int32_t kLastEntry = 4095;
constexpr int32_t kFirstEnd = 4096;  // before the start: the first colour, never dithered
constexpr int32_t kLastEnd = 4097;   // beyond the end: the last colour, never dithered
constexpr int32_t kTableSize = 4098;

// One entry. Plain: B, G, R and Gray are levels 0..255 and A the gradient alpha
// 0..255 with the opacity applied. Dithered ramp entries hold all five as levels x
// 1024 (alpha without the opacity); the two ends are always plain.
struct Top {
  int32_t B = 0, G = 0, R = 0, Gray = 0, A = 0;
};

struct Ramp {
  std::vector<Top> Entries;  // kTableSize entries
  bool Dither = false;
  int32_t Opacity = 255;
};

// Nearest integer, halves to even, in the default rounding mode: adding and taking
// away 1.5 x 2^52 rounds as nearbyint does, for |v| < 2^51, without a library call.
inline double RoundHalfEvenFast(double v) {
  constexpr double kMagic = 6755399441055744.0;
  return (v + kMagic) - kMagic;
}

// The entry of ramp position t in [0, 1).
inline int32_t IndexOf(double t) { return int32_t(RoundHalfEvenFast(4095.0 * t)); }

// Builds the ramp from ARGB stops at float positions (the first min(sizes) of each),
// reversing the colour order when `invert` is set. Stop lists need not be well formed:
// positions before the first stop take the first colour and any position no pair of
// stops encloses takes the last, so no entry is left empty. opacity is 0..255.
Ramp Build(const std::vector<int32_t>& colors, const std::vector<float>& positions, int32_t opacity,
           bool invert, bool dither, bool useTransparent);

}  // namespace GradientRamp
