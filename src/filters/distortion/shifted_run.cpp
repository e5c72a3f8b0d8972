#include "filters/distortion/shifted_run.h"

#include "filters/distortion/shifted_run_lanes.h"

namespace Distortion {

namespace {

inline int32_t CellValue(const uint8_t* top, const uint8_t* bottom, int32_t i, int32_t bpp, int32_t fx, int32_t fy) {
  const int32_t upper = top[i] * (1024 - fx) + top[i + bpp] * fx;
  const int32_t lower = bottom[i] * (1024 - fx) + bottom[i + bpp] * fx;
  return (upper * (1024 - fy) + lower * fy) >> 20;
}

}  // namespace

void AddShiftedRun(const uint8_t* top, const uint8_t* bottom, int32_t bpp, int32_t fx, int32_t fy, int32_t n,
                   int32_t readable, uint16_t* acc) {
  int32_t i = 0;
#ifdef TL_HAVE_LANES
  if (Simd::At(Simd::kAvx2)) i = AddShiftedRunWide(top, bottom, bpp, fx, fy, n, readable, acc);
#endif
  for (; i < n; ++i) acc[i] = uint16_t(acc[i] + CellValue(top, bottom, i, bpp, fx, fy));
}

void QuarterOf(const uint16_t* acc, int32_t n, uint8_t* out) {
  int32_t i = 0;
#ifdef TL_HAVE_LANES
  if (Simd::At(Simd::kAvx2)) i = QuarterOfWide(acc, n, out);
#endif
  for (; i < n; ++i) out[i] = uint8_t(acc[i] >> 2);
}

}  // namespace Distortion
