// The plain 16-bit box-sum kernels, and the forms each level runs.
#include "filters/narrow_window_sums.h"

#include "filters/narrow_window_sums_lanes.h"

namespace narrowsums {

Divider::Divider(int32_t n) {
  // The least l with 2^l >= n; the constant 2^16 (2^l - n) / n + 1, below 2^16 for n >= 2.
  int32_t l = 0;
  while ((int32_t(1) << l) < n) ++l;
  Low = uint16_t((uint64_t(1) << 16) * uint64_t((int32_t(1) << l) - n) / uint64_t(n) + 1);
  Shift = l - 1;
}

void StepColumnSumsPlain(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, int64_t begin, int64_t end) {
  for (int64_t i = begin; i < end; ++i) sums[i] = uint16_t(sums[i] + enter[i] - leave[i]);
}

void WindowMeansPlain(const uint16_t* centre, int64_t begin, int64_t end, int32_t bpp, int32_t r, const Divider& by,
                      uint8_t* out) {
  for (int64_t i = begin; i < end; ++i) {
    uint32_t s = 0;
    for (int32_t d = -r; d <= r; ++d) s += centre[i + int64_t(d) * bpp];
    out[i] = uint8_t(by(uint16_t(s)));
  }
}

NarrowForms NarrowFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx512) return {StepColumnSums512, WindowMeans512, true};
  if (level >= Simd::kAvx2) return {StepColumnSums256, WindowMeans256, true};
#endif
  return {StepColumnSumsPlain, WindowMeansPlain, false};
}

}  // namespace narrowsums
