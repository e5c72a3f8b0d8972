/*
 * Settles which pixels are read, the picture's own or a single black one, and tabulates each image
 * column's byte offset so that column lookups need no division.
 */
#include "filters/map_picture.h"

#include <algorithm>

#include "image/cimage.h"
#include "image/pixel_format.h"

MapPicture::MapPicture(const CImage& picture, int32_t width, int32_t height, int32_t colorBits, bool stretch)
    : height_(height), stretch_(stretch) {
  const int32_t format = colorBits == 8 ? PixelFormat8bppGray : PixelFormat24bppRGB;
  const CImage* source = &picture;
  if (picture.PixelFormat() != format || !picture.Pointer() || picture.Width() <= 0 || picture.Height() <= 0) {
    black_ = CImage::New();
    black_->CreateNewImage(1, 1, colorBits, 0);
    source = black_.get();
  }
  // Only the pointer is kept, so a picture read directly must outlive this object, while black_
  // holds on to its substitute.
  base_ = source->Pointer();
  stride_ = source->Stride();
  rows_ = source->Height();
  const int32_t bpp = colorBits / 8, columns = source->Width();
  columns_.resize(size_t(std::max(width, 0)));
  for (int32_t x = 0; x < width; ++x) columns_[size_t(x)] = Source(x, width, columns) * bpp;
}
