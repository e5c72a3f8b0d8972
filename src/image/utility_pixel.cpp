/*
 * Translates between pixel formats and bit depths, picks an indexed format for a palette, and does
 * the rectangle arithmetic for placing a picture in a box. Both palette queries rest on one ramp
 * test, and the rectangle functions return their results through reference parameters. No state is
 * kept between calls.
 */
#include "image/utility_pixel.h"

#include "image/pixel_format.h"
#include "base/pixel_math.h"

#include <utility>

namespace Utility {

int32_t GetPixelFormatBits(int32_t pixelFormat) {
  switch (pixelFormat) {
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565: return 16;
    case PixelFormat24bppRGB: return 24;
    // 1555 counts as 32 bits: its pixels are held as 32-bit images.
    case PixelFormat32bppRGB:
    case PixelFormat16bppARGB1555:
    case PixelFormat32bppPARGB:
    case PixelFormat32bppARGB: return 32;
    case PixelFormat1bppIndexed: return 1;
    case PixelFormat4bppIndexed: return 4;
    case PixelFormat8bppIndexed:
    case PixelFormat8bppGray: return 8;
    default: return 0;
  }
}

// Not a full inverse of GetPixelFormatBits: 16 yields RGB555 and 8 the indexed format, so 565 and
// gray do not survive the round trip. An unlisted depth gives 0.
int32_t GetPixelFormatFromBits(int32_t bits) {
  switch (bits) {
    case 1: return PixelFormat1bppIndexed;
    case 4: return PixelFormat4bppIndexed;
    case 8: return PixelFormat8bppIndexed;
    case 16: return PixelFormat16bppRGB555;
    case 24: return PixelFormat24bppRGB;
    case 32: return PixelFormat32bppARGB;
    default: return 0;
  }
}

namespace {
// Entry i must be exactly (i, i, i); its top byte is ignored. A count of 0 passes, and entries
// past the 256th are not looked at.
bool IsGrayRamp(const ColorPalette& p, uint32_t count) {
  for (uint32_t i = 0; i < count && i < 256; ++i) {
    const uint32_t e = p.Entries[i];
    if (((e >> 16) & 0xFF) != i || ((e >> 8) & 0xFF) != i || (e & 0xFF) != i) return false;
  }
  return true;
}
}  // namespace

int32_t GetPalettePixelFormat(const ColorPalette& palette) {
  // Gray needs exactly 256 entries; otherwise 2 entries give 1 bit, 3 to 16 give 4, and 17 give 8.
  if (palette.Count != 256) {
    if (palette.Count > 16) return PixelFormat8bppIndexed;
    if (palette.Count < 3) return PixelFormat1bppIndexed;
    return PixelFormat4bppIndexed;
  }
  return IsGrayRamp(palette, 256) ? PixelFormat8bppGray : PixelFormat8bppIndexed;
}

bool IsGrayPalette(const ColorPalette& palette) { return IsGrayRamp(palette, palette.Count); }

void NormalizeRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
}

void FitRectangle(int32_t srcWidth, int32_t srcHeight, int32_t boxWidth, int32_t boxHeight,
                  int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
  // A source without area, or a box without room, fits as an empty rectangle at the
  // box's centre. Otherwise the shrunk side is the source's times the smaller factor,
  // below the box's own, so no step leaves 32 bits.
  if (srcWidth <= 0 || srcHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) {
    width = height = 0;
    left = boxWidth > 0 ? boxWidth / 2 : 0;
    top = boxHeight > 0 ? boxHeight / 2 : 0;
    return;
  }
  if (srcWidth <= boxWidth && srcHeight <= boxHeight) {
    width = srcWidth;
    height = srcHeight;
  } else {
    const double f = double(boxWidth) / double(srcWidth);
    const double g = double(boxHeight) / double(srcHeight);
    // The smaller factor marks the tighter side, which takes the box's size exactly: 400 x 300 in
    // 100 x 100 has f = 0.25, g = 0.33, giving 100 x 75 at top 12.
    if (f < g) {
      width = boxWidth;
      height = RoundHalfEven(srcHeight * f);
    } else {
      height = boxHeight;
      width = RoundHalfEven(srcWidth * g);
    }
  }
  left = (boxWidth - width) / 2;
  top = (boxHeight - height) / 2;
}

}  // namespace Utility
