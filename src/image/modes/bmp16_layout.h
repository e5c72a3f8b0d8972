#pragma once
#include <cstdint>

// The bit layouts of a 16-bit pixel (CImage::ChangeTo16Bmp, the BMP and DDS writers,
// CImage::Bmp16PixelFormat). A field of n bits holds the top n bits of its channel.
namespace Bmp16Layout {
constexpr int32_t X1R5G5B5 = 0;
constexpr int32_t A1R5G5B5 = 1;
constexpr int32_t R5G6B5 = 2;
constexpr int32_t R5G5B6 = 3;
constexpr int32_t R6G5B5 = 4;
constexpr int32_t X4R4G4B4 = 5;
constexpr int32_t A4R4G4B4 = 6;
}  // namespace Bmp16Layout

// The dither of ChangeTo16Bmp.
namespace Bmp16Dither {
constexpr int32_t None = 0;
constexpr int32_t Ordered = 1;
constexpr int32_t ErrorDiffusion = 2;
}  // namespace Bmp16Dither
