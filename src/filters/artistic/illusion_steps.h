#pragma once
// The turn-table step of illusion's pixels eight at a time in single precision.
//
// The plain step is nearest(theta' 5215.19...), theta' the pixel's angle around the
// centre (by the cases of the arc tangent, with the truncated pi) plus the turn, wrapped
// into one turn. Here the step count comes as Whole + Fraction, Whole an integer of the
// row and the case, and Fraction = f + s atan(t) in single precision, t the arc tangent's
// argument reduced to |t| <= tan(pi / 8):
//   atan(|dy| / |dx|) = a0 + sign atan(t), by the smaller of |dx|, |dy| over the larger
//   and, above tan(pi / 8), pi / 4 + atan((lo - hi) / (lo + hi));
// the case (side of the centre's column, the larger of |dx|, |dy|, reduced or not) picks
// Whole, f and s. The count lies within kSingleStepError of the plain scaled angle (up to
// whole turns): the inputs rounded to single precision move the angle by at most 6e-8,
// the reduction by 6.4e-8, the polynomial (4.9e-9 from the arc tangent) evaluated in
// single precision by 2.2e-8: 1.5e-7 radians, 7.6e-4 steps; the slope in single
// precision, its product and the sum add 3.7e-4. A caller takes the step where the count
// lies farther than that from a half.
#include <cmath>
#include <cstdint>

#include "filters/blur_distort/lane_math.h"
#include "filters/turn_steps.h"

namespace IllusionSteps {

constexpr double kAnglePi = 3.1415926535897;  // the truncated pi of the angle's cases
constexpr double kStepsPerRadian = TurnSteps::kPerRadian;
constexpr int32_t kSteps = TurnSteps::kSteps;
constexpr float kSingleStepError = 1.5e-3f;

// The constants of one row's eight cases, the case being (dx > 0) + 2 (|dy| > |dx|) +
// 4 (reduced).
struct RowSteps {
  alignas(32) float Fraction[8];
  alignas(32) float Slope[8];
  alignas(32) int32_t Whole[8];
  float Ay = 0;  // |dy|
};

// For a row whose dy is not 0, and the turn phi.
inline RowSteps MakeRowSteps(double dy, double phi) {
  constexpr double kQuarter = 1.5707963267948966, kEighth = 0.7853981633974483;
  RowSteps row;
  const double sy = dy > 0 ? 1.0 : -1.0;
  for (int32_t c = 0; c < 8; ++c) {
    const bool right = c & 1, steep = c & 2, reduced = c & 4;
    const double a0 = steep ? kQuarter - (reduced ? kEighth : 0.0) : (reduced ? kEighth : 0.0);
    const double slope = kStepsPerRadian * sy * (steep ? -1.0 : 1.0) * (right ? 1.0 : -1.0);
    const double steps = kStepsPerRadian * (right ? sy * a0 + phi : sy * (kAnglePi - a0) + phi);
    const double whole = std::floor(steps);
    row.Whole[c] = int32_t(whole);
    row.Fraction[c] = float(steps - whole);
    row.Slope[c] = float(slope);
  }
  row.Ay = float(std::fabs(dy));
  return row;
}

#ifdef TL_HAVE_LANES
struct EightSteps {
  __m256i Whole;
  __m256 Fraction;
};

// The step counts of eight pixels of the row, dx (not 0) in single precision.
TL_LANES256 inline EightSteps StepsOfEight(const RowSteps& row, __m256 dx) {
  const __m256 sign = _mm256_set1_ps(-0.0f), ay = _mm256_set1_ps(row.Ay);
  const __m256 ax = _mm256_andnot_ps(sign, dx);
  const __m256 lo = _mm256_min_ps(ax, ay), hi = _mm256_max_ps(ax, ay);
  const __m256 right = _mm256_cmp_ps(dx, _mm256_setzero_ps(), _CMP_GT_OQ);
  const __m256 steep = _mm256_cmp_ps(ay, ax, _CMP_GT_OQ);
  const __m256 reduced = _mm256_cmp_ps(lo, _mm256_mul_ps(hi, _mm256_set1_ps(0.41421356f)), _CMP_GT_OQ);
  const __m256 t = _mm256_div_ps(_mm256_blendv_ps(lo, _mm256_sub_ps(lo, hi), reduced),
                                 _mm256_blendv_ps(hi, _mm256_add_ps(lo, hi), reduced));
  const __m256 z = _mm256_mul_ps(t, t);
  __m256 p = _mm256_set1_ps(7.902597636e-02f);
  p = _mm256_add_ps(_mm256_mul_ps(p, z), _mm256_set1_ps(-1.382445395e-01f));
  p = _mm256_add_ps(_mm256_mul_ps(p, z), _mm256_set1_ps(1.997187883e-01f));
  p = _mm256_add_ps(_mm256_mul_ps(p, z), _mm256_set1_ps(-3.333275616e-01f));
  const __m256 atanT = _mm256_add_ps(t, _mm256_mul_ps(t, _mm256_mul_ps(z, p)));
  const __m256i which = _mm256_or_si256(
      _mm256_or_si256(_mm256_and_si256(_mm256_castps_si256(right), _mm256_set1_epi32(1)),
                      _mm256_and_si256(_mm256_castps_si256(steep), _mm256_set1_epi32(2))),
      _mm256_and_si256(_mm256_castps_si256(reduced), _mm256_set1_epi32(4)));
  const __m256 f = _mm256_permutevar8x32_ps(_mm256_load_ps(row.Fraction), which);
  const __m256 s = _mm256_permutevar8x32_ps(_mm256_load_ps(row.Slope), which);
  const __m256i whole =
      _mm256_permutevar8x32_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(row.Whole)), which);
  return {whole, _mm256_add_ps(f, _mm256_mul_ps(s, atanT))};
}
#endif

}  // namespace IllusionSteps
