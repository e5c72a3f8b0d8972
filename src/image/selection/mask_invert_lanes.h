#pragma once
// The wide forms of maskinvert::InvertRows (FormsAt picks among them).
#include <cstdint>
#include <vector>

#include "base/simd.h"
#include "platform/geometry.h"

#ifdef TL_HAVE_LANES
namespace maskinvert {

TL_LANES256 uint8_t InvertRowsWide(uint8_t* bits, int32_t stride, int32_t width, int32_t y0, int32_t y1,
                                   std::vector<platform::Rect>& rects);
TL_LANES512 uint8_t InvertRowsWidest(uint8_t* bits, int32_t stride, int32_t width, int32_t y0, int32_t y1,
                                     std::vector<platform::Rect>& rects);

}  // namespace maskinvert
#endif
