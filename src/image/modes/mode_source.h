#pragma once
#include <cstdint>

#include "image/cimage.h"
#include "image/utility_pixel.h"

namespace ModePixels {

// True when the pixel memory has the bit count the format label promises, so a
// conversion may address it by the label. A mismatched image is converted as one of
// unknown format (nothing read).
inline bool PixelsMatchFormat(const CImage& img) {
  return img.Section() && img.Section()->BitCount() == Utility::GetPixelFormatBits(img.PixelFormat());
}

inline const uint8_t* Row(const CImage& img, int32_t y) { return img.Pointer() + int64_t(y) * img.Stride(); }
inline uint8_t* MutableRow(CImage& img, int32_t y) { return img.Pointer() + int64_t(y) * img.Stride(); }

}  // namespace ModePixels
