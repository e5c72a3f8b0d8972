/*
 * Moves and reverses pixels within rows for every supported bit count, and checks image sizes
 * against the memory cap. Whole-byte pixels move as bytes, while smaller ones go through index
 * reads and writes unless a copy is byte-aligned on both sides.
 */
#include "image/geometry/geometry_pixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dib_section.h"
#include "platform/pixel_access.h"

namespace GeometryPixels {

void CopyPixels(const uint8_t* src, int32_t sx, uint8_t* dst, int32_t dx, int32_t n, int bits) {
  if (n <= 0) return;
  const int bpp = BytesPerPixel(bits);
  if (bpp) {
    std::memcpy(dst + int64_t(dx) * bpp, src + int64_t(sx) * bpp, size_t(n) * size_t(bpp));
    return;
  }
  const int perByte = 8 / bits;
  if (sx % perByte == 0 && dx % perByte == 0) {
    // Byte-aligned on both sides: whole bytes, then the pixels of a last partial one.
    const int32_t whole = n / perByte;
    // Five 4-bit pixels make two whole bytes here, and the fifth goes alone below, since copying
    // its full byte would also overwrite the pixel after the run.
    std::memcpy(dst + dx / perByte, src + sx / perByte, size_t(whole));
    for (int32_t i = whole * perByte; i < n; ++i)
      platform::WriteIndex(dst, dx + i, bits, platform::ReadIndex(src, sx + i, bits));
    return;
  }
  for (int32_t i = 0; i < n; ++i) platform::WriteIndex(dst, dx + i, bits, platform::ReadIndex(src, sx + i, bits));
}

namespace {
template <int Bpp>
void ReverseWhole(uint8_t* row, int32_t width) {
  uint8_t* a = row;
  uint8_t* b = row + int64_t(width - 1) * Bpp;
  // The middle pixel of an odd width stays put, and widths 0 and 1 do nothing.
  for (int32_t i = 0; i < width / 2; ++i, a += Bpp, b -= Bpp) {
    uint8_t t[Bpp];
    std::memcpy(t, a, Bpp);
    std::memcpy(a, b, Bpp);
    std::memcpy(b, t, Bpp);
  }
}
}  // namespace

void ReverseRow(uint8_t* row, int32_t width, int bits) {
  switch (bits) {
    case 8: std::reverse(row, row + width); return;
    case 16: ReverseWhole<2>(row, width); return;
    case 24: ReverseWhole<3>(row, width); return;
    case 32: ReverseWhole<4>(row, width); return;
    default: break;
  }
  for (int32_t i = 0; i < width / 2; ++i) {
    // Both values are read before either write, or the first write would lose pixel i.
    const uint32_t a = platform::ReadIndex(row, i, bits), b = platform::ReadIndex(row, width - 1 - i, bits);
    platform::WriteIndex(row, i, bits, b);
    platform::WriteIndex(row, width - 1 - i, bits, a);
  }
}

bool SizeFits(int64_t width, int64_t height, int bits) {
  if (width <= 0 || height <= 0) return false;
  const int64_t stride = platform::SectionStride(width, bits);
  // The stride is tested alone first, so only one within the cap is multiplied by the height.
  return stride <= platform::kMaxSectionBytes && stride * height <= platform::kMaxSectionBytes;
}

}  // namespace GeometryPixels
