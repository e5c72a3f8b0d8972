#pragma once
// Illusion's geometry, which both forms of its rows share, and its wide rows
// (illusion_lanes.cpp); first the turn-table step of its pixels eight at a time in
// single precision.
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
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "filters/distortion_resampler.h"
#include "filters/lane_math.h"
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
  const __m256i which =
      _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_castps_si256(right), _mm256_set1_epi32(1)),
                                      _mm256_and_si256(_mm256_castps_si256(steep), _mm256_set1_epi32(2))),
                      _mm256_and_si256(_mm256_castps_si256(reduced), _mm256_set1_epi32(4)));
  const __m256 f = _mm256_permutevar8x32_ps(_mm256_load_ps(row.Fraction), which);
  const __m256 s = _mm256_permutevar8x32_ps(_mm256_load_ps(row.Slope), which);
  const __m256i whole =
      _mm256_permutevar8x32_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(row.Whole)), which);
  return {whole, _mm256_add_ps(f, _mm256_mul_ps(s, atanT))};
}
#endif

constexpr double kTurn = TurnSteps::kTurn;
constexpr int32_t kRun = 64;  // pixels whose geometry is made before they are mixed

// atan(q) for q >= 0 within 1e-11: the arc tangent of the nearest of eight points in
// [0, 1] plus a short series in the remainder (|z| <= 1/16), and pi / 2 - atan(1 / q)
// above 1. Used only where the turn it gives is far from a step of the table.
class QuickArcTangent {
 public:
  QuickArcTangent() {
    for (int32_t i = 0; i < 8; ++i) at_[i] = std::atan((i + 0.5) / 8);
  }
  double operator()(double q) const { return q <= 1 ? Unit(q) : 1.5707963267948966 - Unit(1 / q); }

 private:
  double Unit(double t) const {
    const int32_t i = std::min(int32_t(t * 8), 7);
    const double c = (i + 0.5) / 8, z = (t - c) / (1 + t * c), z2 = z * z;
    return at_[i] + z * (1 - z2 * (1.0 / 3 - z2 * (1.0 / 5 - z2 * (1.0 / 7))));
  }
  double at_[8];
};

// Where the pixels of a run read and how much of the source they take.
struct RunGeometry {
  int64_t Offset[kRun];  // of the source pixel in the copy
  double Weight[kRun];   // 0 .. 256
};

#ifdef TL_HAVE_LANES
// The lanes' form of a run: source offsets in 32 bits (a picture's memory stays below
// 2^31 bytes) and the weights as whole multiples of 2^-14, within 1.01 such units of the
// exact weight (see the mix); the exact weight of the pixels after the last eight.
struct LaneRun {
  int32_t Offset[kRun];
  int32_t Weight[kRun];
  double Exact[kRun];
};

// The shift of a table step, D cos and D sin rounded, as two 16-bit halves (x low, y
// high); kTieShift where either product lies within kTieMargin of a half, so near that
// x - D cos, rounded in double, might round the other way. Away from a half the
// rounding of x - v is x less the rounding of v: the double difference lies within
// 2^-21 of the true one for any column below 2^31.
constexpr int32_t kTieShift = 0x8000;  // the low half reads -32768, beyond any shift
constexpr double kTieMargin = 1e-6;
constexpr int32_t kMostLaneShift = 16383;
#endif

// The geometry of illusion's pixels: where each reads its source, and how much of it.
struct IllusionMap {
  int32_t D = 0, Width = 0, Height = 0, Bpp = 0;
  int64_t Stride = 0;
  double Phi = 0;
  std::vector<double> Dx;  // (x - CenterX) / R for every column
  const Distortion::TurnTable* Turn = nullptr;
  QuickArcTangent Arc;
#ifdef TL_HAVE_LANES
  std::vector<float> Dxf, Dx2;  // dx and dx^2 of every column in single precision
  std::vector<int32_t> Shifts;  // of every table step
#endif

  double Weight(int32_t x, double dy) const {
    const double dx = Dx[size_t(x)];
    return std::min(256.0, 256 * std::sqrt(dx * dx + dy * dy));
  }
  // The source offset and weight of pixel x of a row whose dy is given.
  void Pixel(int32_t x, int32_t y, double dy, int64_t& offset, double& weight) const;
  // Every value rounded here stays small: no library call is needed to round it.
  void Source(int32_t x, int32_t y, int32_t k, int64_t& offset) const;

  void Geometry(int32_t y, double dy, int32_t x0, int32_t n, RunGeometry& g) const;

#ifdef TL_HAVE_LANES
  // Whether the lanes can take this picture: offsets and shifts fit their halves.
  bool TakesLanes(int64_t bytes) const { return bytes < (int64_t(1) << 31) && D <= kMostLaneShift; }

  // Eight pixels at a time, in single precision: the weight, and the step count (see
  // StepsOfEight above), whose nearest whole number, wrapped into one turn, is the step
  // unless it lies within the count's error of a half, or the step wraps to 0, where the
  // plain wrap may give either end of the table. The source is then found by the shift of
  // the step. A pixel whose step is in doubt, that lies on the centre's column (where the
  // angle is one of the cases' constants) or whose shift is a tie finds its source the
  // plain way; so do the pixels after the last eight. The row is not the centre's.
  TL_LANES256 void GeometryLanes(const IllusionSteps::RowSteps& row, int32_t y, double dy, int32_t x0, int32_t n,
                                 LaneRun& g) const;

  void PrepareLanes();

#endif
};

#ifdef TL_HAVE_LANES
// The pixels x0 .. x1 of row y (not the centre's) in runs, each run's geometry made one
// run ahead of its mix: the bytes of the plain runs (illusion.cpp). `cur` is the row's
// first pixel in the copy src, `px` in the picture.
template <int kBpp>
TL_LANES256 void RowWide(const IllusionMap& map, const uint8_t* src, size_t srcSize, int32_t y, double dy, int32_t x0,
                         int32_t x1, const uint8_t* cur, uint8_t* px, const uint8_t* mask);
#endif

// The wide form of the rows of one pixel size that runs at one level, null where the
// level has none (the plain runs then serve): RowWide's.
struct IllusionForms {
  void (*Row)(const IllusionMap& map, const uint8_t* src, size_t srcSize, int32_t y, double dy, int32_t x0, int32_t x1,
              const uint8_t* cur, uint8_t* px, const uint8_t* mask) = nullptr;
};

// The forms of bpp-byte pixels that run at `level` (illusion.cpp).
IllusionForms IllusionFormsAt(Simd::Level level, int32_t bpp);

}  // namespace IllusionSteps
