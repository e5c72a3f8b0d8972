#pragma once
// The complement of a mask's rows together with the region of the result: each row is
// read and written once, and its selected runs are taken from the bytes on their way.
#include <cstdint>
#include <vector>

#include "base/simd.h"
#include "platform/geometry.h"

namespace maskinvert {

using Rows = uint8_t (*)(uint8_t* bits, int32_t stride, int32_t width, int32_t y0, int32_t y1,
                         std::vector<platform::Rect>& rects);

// The form of a run, filled once where the run starts.
struct Forms {
  Rows Invert;
};
Forms FormsAt(Simd::Level level);

// Complements the first `width` bytes of each row in [y0, y1) and appends the runs of
// complemented bytes above 0 as one-row rectangles. Returns the smallest byte the rows
// held before (255 when there are none), which tells what the complement selects.
uint8_t InvertRows(const Forms& forms, uint8_t* bits, int32_t stride, int32_t width, int32_t y0, int32_t y1,
                   std::vector<platform::Rect>& rects);

}  // namespace maskinvert
