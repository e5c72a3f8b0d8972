#pragma once
#include <cstdint>
#include <span>

namespace Utility {

// Triangular blur of an 8-bit plane (weights 1, 2, ..., R + 1, ..., 2, 1; edges repeat
// the first and last pixel), columns first, then rows, each result the weighted sum
// divided by (R + 1)^2 with truncation. The first `width` bytes of each of `height`
// rows of `stride` bytes are used. A plane too small for its dimensions, a
// non-positive size or a negative radius leaves the bytes as they are.
// Columns and rows run on the thread pool with the same bytes at any thread count.
void BlurGrayPlane(std::span<uint8_t> plane, int32_t stride, int32_t width, int32_t height, int32_t radius);
// The same with the working plane (stride x (height - 1) + width bytes) supplied by the
// caller, so a repeated call reuses its pages; a smaller scratch is replaced by a fresh one.
void BlurGrayPlane(std::span<uint8_t> plane, int32_t stride, int32_t width, int32_t height, int32_t radius,
                   std::span<uint8_t> scratch);

}  // namespace Utility
