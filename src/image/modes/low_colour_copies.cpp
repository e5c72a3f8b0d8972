#include "image/cimage.h"

CImagePtr CImage::Get4BppIndexedImage() const {
  if (!Pointer() || pixelFormat_ != PixelFormat8bppIndexed || palette_.Count > 16) return nullptr;
  CImagePtr copy = CImage::New();
  if (!copy->CreateNewImage(width_, height_, 4, 0)) return nullptr;
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* src = Pointer() + int64_t(y) * stride_;
    uint8_t* dst = copy->Pointer() + int64_t(y) * copy->Stride();
    for (int32_t x = 0; x < width_; ++x) {
      // Byte arithmetic wraps, as the packed form keeps only 8 bits.
      if (x % 2 == 0)
        dst[x / 2] = uint8_t(src[x] << 4);
      else
        dst[x / 2] = uint8_t(dst[x / 2] + src[x]);
    }
  }
  copy->SetPalette(palette_);
  return copy;
}

CImagePtr CImage::Get8BppIndexedImage() const {
  if (!Pointer() || pixelFormat_ != PixelFormat4bppIndexed) return nullptr;
  CImagePtr copy = CImage::New();
  // The copy keeps the 8-bit code CreateNewImage gives; writers only use its bit count
  // and palette block.
  if (!copy->CreateNewImage(width_, height_, 8, 0)) return nullptr;
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* src = Pointer() + int64_t(y) * stride_;
    uint8_t* dst = copy->Pointer() + int64_t(y) * copy->Stride();
    for (int32_t x = 0; x < width_; ++x) dst[x] = x % 2 == 0 ? src[x / 2] >> 4 : src[x / 2] & 0x0F;
  }
  copy->SetPalette(palette_);
  return copy;
}
