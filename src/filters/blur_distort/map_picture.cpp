#include "filters/blur_distort/map_picture.h"

#include <algorithm>
#include <cstring>

#include "image/ops/row_bands.h"
#include "image/pixel_format.h"

namespace {

// Row y of the map: the picture's row y mod its height, repeated along the row. The
// first copy is doubled until the row is full, so a one-pixel picture costs a handful
// of copies a row rather than one per pixel.
void TileRow(const uint8_t* src, int64_t srcBytes, uint8_t* dst, int64_t rowBytes) {
  int64_t filled = std::min(srcBytes, rowBytes);
  std::memcpy(dst, src, size_t(filled));
  while (filled < rowBytes) {
    const int64_t n = std::min(filled, rowBytes - filled);
    std::memcpy(dst + filled, dst, size_t(n));
    filled += n;
  }
}

}  // namespace

CImagePtr MapPicture(const CImage& picture, int32_t width, int32_t height, int32_t colorBits, bool stretch) {
  CImagePtr map = CImage::New();
  if (!map->CreateNewImage(width, height, colorBits, 0)) return nullptr;
  const int32_t format = colorBits == 8 ? PixelFormat8bppGray : PixelFormat24bppRGB;
  const int32_t pw = picture.Width(), ph = picture.Height();
  if (picture.PixelFormat() != format || !picture.Pointer() || pw <= 0 || ph <= 0) return map;
  if (stretch) {
    picture.Render(*map->Hdc(), 0, 0, width, height, 0, 0, pw, ph, 3, 4, 255, 0, false);
    return map;
  }
  const int64_t bpp = colorBits / 8;
  const int64_t srcBytes = int64_t(pw) * bpp, rowBytes = int64_t(width) * bpp;
  ForEachRowBand(height, rowBytes, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y)
      TileRow(picture.Pointer() + int64_t(y % ph) * picture.Stride(), srcBytes,
              map->Pointer() + int64_t(y) * map->Stride(), rowBytes);
  });
  return map;
}
