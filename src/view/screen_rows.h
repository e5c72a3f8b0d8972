#pragma once
#include <cstdint>

namespace view {

// The 24-bit B,G,R rows of a widget's picture as the 32-bit pixels the window's backing
// store holds (0xFFRRGGBB): `rows` rows of `width` pixels from `src` (stride srcStride)
// to `dst` (stride dstStride). Rows are shared among the pool's threads.
void Bgr24ToRgb32Rows(const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride, int32_t width,
                      int32_t rows);

}  // namespace view
