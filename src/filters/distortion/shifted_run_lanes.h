#pragma once
// The wide forms of the shifted-run sampler (shifted_run.h), whose forms pick them: each
// does the leading part of the run and returns how many bytes it did.
#include <cstdint>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
namespace Distortion {

TL_LANES256 int32_t AddShiftedRunWide(const uint8_t* top, const uint8_t* bottom, int32_t bpp, int32_t fx, int32_t fy,
                                      int32_t n, int32_t readable, uint16_t* acc);
TL_LANES256 int32_t QuarterOfWide(const uint16_t* acc, int32_t n, uint8_t* out);

}  // namespace Distortion
#endif
