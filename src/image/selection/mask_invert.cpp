#include "image/selection/mask_invert.h"

#include <algorithm>
#include <cstdint>

#include "base/simd.h"
#include "image/selection/mask_invert_lanes.h"
#include "image/selection/mask_runs.h"

namespace maskinvert {

namespace {

// The plain form: complement, then find the runs.
uint8_t InvertRowsPlain(uint8_t* bits, int32_t stride, int32_t width, int32_t y0, int32_t y1,
                        std::vector<platform::Rect>& rects) {
  uint8_t low = 255;
  for (int32_t y = y0; y < y1; ++y) {
    uint8_t* row = bits + int64_t(y) * stride;
    for (int32_t x = 0; x < width; ++x) {
      low = std::min(low, row[x]);
      row[x] = uint8_t(~row[x]);
    }
    maskruns::AppendRuns(row, y, width, 0, rects);
  }
  return low;
}

}  // namespace

uint8_t InvertRows(uint8_t* bits, int32_t stride, int32_t width, int32_t y0, int32_t y1,
                   std::vector<platform::Rect>& rects) {
#ifdef TL_HAVE_LANES
  if (Simd::At(Simd::kAvx512)) return InvertRowsWidest(bits, stride, width, y0, y1, rects);
  if (Simd::At(Simd::kAvx2)) return InvertRowsWide(bits, stride, width, y0, y1, rects);
#endif
  return InvertRowsPlain(bits, stride, width, y0, y1, rects);
}

}  // namespace maskinvert
