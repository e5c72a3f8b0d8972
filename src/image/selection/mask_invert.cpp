/*
 * Complements a band of mask rows through the form chosen once by FormsAt; the plain form here
 * serves where no wide lanes do.
 */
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
  // Remains 255 if every byte was 255 or the band is empty, which means the complement selects
  // nothing.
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

Forms FormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  // The widest level is tested first, since it would pass the kAvx2 test too.
  if (level >= Simd::kAvx512) return {InvertRowsWidest};
  if (level >= Simd::kAvx2) return {InvertRowsWide};
#endif
  (void)level;
  return {InvertRowsPlain};
}

uint8_t InvertRows(const Forms& forms, uint8_t* bits, int32_t stride, int32_t width, int32_t y0, int32_t y1,
                   std::vector<platform::Rect>& rects) {
  return forms.Invert(bits, stride, width, y0, y1, rects);
}

}  // namespace maskinvert
