#pragma once
#include <cstdint>

#include "image/cimage.h"

// Pixel moves shared by the turns, flips, mirrors, crop and trim.
namespace GeometryPixels {

// Bytes of one pixel for whole-byte formats; 0 for 1-bit and 4-bit pixels, which
// share their bytes and move one index at a time.
inline int BytesPerPixel(int bits) { return bits >= 8 ? bits / 8 : 0; }

// Pixels sx .. sx + n - 1 of a source row to dx .. of a destination row (bits 1, 4,
// 8, 16, 24 or 32). The rows must not overlap.
void CopyPixels(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n, int bits);

// Reverses the first `width` pixels of a row in place.
void ReverseRow(uint8_t* row, int32_t width, int bits);

// The palette record and format label of an image, to be put back after its pixel
// memory was made anew (which would give it the defaults of its bit count).
struct KeptFormat {
  ColorPalette Palette;
  int32_t Format;
  explicit KeptFormat(const CImage& img) : Format(img.PixelFormat()) { img.GetPalette(Palette); }
  void Restore(CImage& img) const {
    img.SetPalette(Palette);
    img.SetPixelFormat(Format);
  }
};

// True when pixel memory of this size and bit count would stay under the cap.
bool SizeFits(int64_t width, int64_t height, int bits);

}  // namespace GeometryPixels
