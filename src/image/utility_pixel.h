#pragma once
#include <cstdint>

#include "image/pixel_format.h"
#include "platform/colors.h"

// Pixel-format, palette, byte-order and rectangle helpers shared by the image object,
// the format classes and the windows.
namespace Utility {

int32_t GetPixelFormatBits(int32_t pixelFormat);
int32_t GetPixelFormatFromBits(int32_t bits);
int32_t GetPalettePixelFormat(const ColorPalette& palette);
bool IsGrayPalette(const ColorPalette& palette);

inline uint32_t PackColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
inline void UnpackColor(uint32_t argb, int32_t& a, int32_t& r, int32_t& g, int32_t& b) {
  a = int32_t(argb >> 24);
  r = int32_t((argb >> 16) & 0xFF);
  g = int32_t((argb >> 8) & 0xFF);
  b = int32_t(argb & 0xFF);
}

// Big-endian file fields to native order and back.
inline int32_t SwapLong(int32_t v) {
  const uint32_t u = uint32_t(v);
  return int32_t((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
}
inline int16_t SwapInteger(int16_t v) {
  const uint16_t u = uint16_t(v);
  return int16_t(uint16_t((u >> 8) | (u << 8)));
}

inline int32_t MinLong(int32_t a, int32_t b) { return a < b ? a : b; }

void NormalizeRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);

// Fits a source size into a box without enlarging it, centred.
void FitRectangle(int32_t srcWidth, int32_t srcHeight, int32_t boxWidth, int32_t boxHeight,
                  int32_t& left, int32_t& top, int32_t& width, int32_t& height);

}  // namespace Utility
