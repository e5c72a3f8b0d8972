/*
 * Builds one table from two power curves, exposure first and then gamma, and applies it through
 * RunTableStep.
 */
#include <cmath>
#include <optional>

#include "adjust/tone_step.h"

ToneTable ExposureTable(int32_t exposureLevel, int32_t gamma) {
  // The offsets keep both bases strictly between 0 and 1 at the ends of -100..100.
  const double e = exposureLevel / 200.0 + (exposureLevel > 0 ? 0.499999999 : 0.500000001);
  // Level -50 gives e near 0.25 and p near 2, so 128 darkens to 64.
  const double p = std::log(e) / std::log(0.5);
  const double f = gamma / 200.0 + (gamma > 0 ? 0.499999999999 : 0.500000000001);
  // The quotient is inverted relative to p, so a positive gamma darkens.
  const double q = std::log(0.5) / std::log(f);
  ToneTable t;
  for (int32_t i = 0; i < 256; ++i) {
    const uint8_t exposed = ToneByte(std::pow(i / 255.0, p) * 255);
    t[size_t(i)] = ToneByte(std::pow(exposed / 255.0, q) * 255);
  }
  return t;
}

bool CImage::Exposure(int32_t exposureLevel, int32_t gamma) {
  return RunTableStep(*this, "曝光度",
                      [&]() -> std::optional<ToneTable> { return ExposureTable(exposureLevel, gamma); });
}
