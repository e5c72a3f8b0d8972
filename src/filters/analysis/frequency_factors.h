#pragma once
#include <cmath>
#include <cstdint>

// The real factors of the frequency-domain filters, by the squared distance D2 of a
// plane element from the zero frequency. The distance wraps around the plane (index
// PH - 1 is one step from 0), so every factor is symmetric and a real image stays real.
namespace fft {

// D2 of plane element (row k, column m) on a plane of padRows x padCols.
inline int64_t WrappedDistance2(int32_t k, int32_t m, int32_t padRows, int32_t padCols) {
  const int64_t dk = k < padRows - k ? k : padRows - k;
  const int64_t dm = m < padCols - m ? m : padCols - m;
  return dk * dk + dm * dm;
}

// The first-order Butterworth low-pass of cut-off c: 1 at D = 0, 1 / 1.414 at D = c.
// A cut-off of 0 keeps only the zero frequency.
inline double ButterworthLowPass(int64_t d2, int32_t cutOff) {
  const int64_t c2 = int64_t(cutOff) * cutOff;
  if (c2 == 0) return d2 == 0 ? 1.0 : 0.0;
  return 1 / (1 + 0.414 * double(d2) / double(c2));
}

// Colour images divide by D2 + 1 and so keep some of the zero frequency; grey images
// lose it entirely.
inline double ButterworthHighPass(int64_t d2, int32_t threshold, bool threeChannels) {
  const double t2 = double(int64_t(threshold) * threshold);
  if (threeChannels) return 1 / (1 + 0.000212 * t2 / double(d2 + 1));
  if (d2 == 0) return 0;
  return 1 / (1 + 0.000212 * t2 / double(d2));
}

// Follows the low-pass down to `threshold` percent, then holds constValue / 100.
inline double RetrorseFactor(int64_t d2, int32_t freThreshold, int32_t threshold, int32_t constValue) {
  const double h = ButterworthLowPass(d2, freThreshold);
  return double(threshold) > 100 * h ? constValue * 0.01 : h;
}

inline double WienerFactor(int64_t d2, int32_t freThreshold, int32_t constValue, bool useForPse) {
  const double h = ButterworthLowPass(d2, freThreshold);
  if (useForPse) return 1 / std::sqrt(constValue * 0.01 + h * h);
  return h / (constValue * 0.01 + h * h);
}

inline double MinPowerFactor(int64_t d2, int32_t threshold) {
  const double h = ButterworthLowPass(d2, threshold);
  return h / (h * h + 0.000188495556 * std::sqrt(double(d2)));
}

// Parameters no dialog offers can make a factor infinite or undefined: such a
// frequency is dropped rather than let NaN reach the pixels.
inline double FiniteFactor(double f) { return std::isfinite(f) ? f : 0.0; }

}  // namespace fft
