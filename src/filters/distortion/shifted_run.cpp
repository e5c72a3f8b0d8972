/*
 * Blends two copy rows into running 16-bit sums at one fixed pair of fractions, then quarters the
 * sums into bytes. A caller picks both steps together by level, starts from zeroed sums, adds its
 * four samples and quarters once.
 */
#include "filters/distortion/shifted_run.h"

#include "filters/distortion/shifted_run_lanes.h"

namespace Distortion {

namespace {

inline int32_t CellValue(const uint8_t* top, const uint8_t* bottom, int32_t i, int32_t bpp, int32_t fx, int32_t fy) {
  const int32_t upper = top[i] * (1024 - fx) + top[i + bpp] * fx;
  const int32_t lower = bottom[i] * (1024 - fx) + bottom[i + bpp] * fx;
  // Each pair of weights sums to 1024, hence the shift by 20: bytes 10 and 20 with fx 512, fy 0
  // give 15360 * 1024 >> 20 = 15.
  return (upper * (1024 - fy) + lower * fy) >> 20;
}

// The plain forms from byte i of the run on.
void AddRunFrom(int32_t i, const uint8_t* top, const uint8_t* bottom, int32_t bpp, int32_t fx, int32_t fy, int32_t n,
                uint16_t* acc) {
  for (; i < n; ++i) acc[i] = uint16_t(acc[i] + CellValue(top, bottom, i, bpp, fx, fy));
}

void QuarterFrom(int32_t i, const uint16_t* acc, int32_t n, uint8_t* out) {
  // Four samples of at most 255 sum to 1020, so the quarter fits a byte.
  for (; i < n; ++i) out[i] = uint8_t(acc[i] >> 2);
}

// The readable count goes unused: this form reads no farther than byte n - 1 + bpp.
void AddRun(const uint8_t* top, const uint8_t* bottom, int32_t bpp, int32_t fx, int32_t fy, int32_t n, int32_t,
            uint16_t* acc) {
  AddRunFrom(0, top, bottom, bpp, fx, fy, n, acc);
}

void Quarter(const uint16_t* acc, int32_t n, uint8_t* out) { QuarterFrom(0, acc, n, out); }

#ifdef TL_HAVE_LANES
// The wide forms take the leading part of the run, the plain ones the rest.
void AddRunWide(const uint8_t* top, const uint8_t* bottom, int32_t bpp, int32_t fx, int32_t fy, int32_t n,
                int32_t readable, uint16_t* acc) {
  // The wide form returns the bytes it did, a multiple of sixteen, so none is added twice: n = 50
  // with ample readable bytes leaves 48 and 49 to the plain loop.
  AddRunFrom(AddShiftedRunWide(top, bottom, bpp, fx, fy, n, readable, acc), top, bottom, bpp, fx, fy, n, acc);
}

void QuarterWide(const uint16_t* acc, int32_t n, uint8_t* out) { QuarterFrom(QuarterOfWide(acc, n, out), acc, n, out); }
#endif

}  // namespace

ShiftedRunForms ShiftedRunFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {AddRunWide, QuarterWide};
#endif
  (void)level;
  return {AddRun, Quarter};
}

}  // namespace Distortion
