#include "filters/analysis/edge_delta_kernels.h"

#include <cmath>

#include "base/pixel_math.h"

namespace {

// sin(j s) / s, with its limit j where s is 0.
double SinOverFrequency(double j, double s) { return s == 0 ? j : std::sin(j * s) / s; }

int32_t Weight(double v) {
  // Frequencies or widths far outside the menu's give weights no 32-bit sum could
  // hold; they are kept within a range where the pixel sums cannot overflow.
  if (!std::isfinite(v)) return 0;
  return RoundHalfEven(std::max(-1.0e6, std::min(1.0e6, v)));
}

}  // namespace

std::vector<int32_t> DeltaDerivativeKernel(double s, double t, int32_t radius) {
  std::vector<int32_t> k(size_t(2 * radius + 1), 0);
  for (int32_t j = -radius; j <= radius; ++j) {
    if (j == 0) continue;
    const double jd = j;
    const double window = std::exp(-jd * jd / (2 * t * t));
    const double v = 1024 * window * (std::cos(jd * s) / jd - (1 / (t * t) + 1 / (jd * jd)) * SinOverFrequency(jd, s));
    k[size_t(j + radius)] = Weight(v);
  }
  return k;
}

std::vector<int32_t> DeltaSmoothingKernel(double s, double t, int32_t radius) {
  std::vector<int32_t> k(size_t(2 * radius + 1), 0);
  for (int32_t j = -radius; j <= radius; ++j) {
    if (j == 0) {
      k[size_t(radius)] = 1024;
      continue;
    }
    const double jd = j;
    const double window = std::exp(-jd * jd / (2 * t * t));
    k[size_t(j + radius)] = Weight(1024 * window * SinOverFrequency(jd, s) / jd);
  }
  return k;
}
