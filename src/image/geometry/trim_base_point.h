#pragma once
#include <cstdint>

// The base of CImage::TrimImage: which border pixels count as empty.
namespace TrimBasePoint {
constexpr int32_t Transparent = 0;   // pixels that are 0 in every byte (the transparent entry of an indexed image)
constexpr int32_t TopLeft = 1;       // the colour of the top-left pixel
constexpr int32_t BottomRight = 2;   // the colour of the bottom-right pixel
}  // namespace TrimBasePoint
