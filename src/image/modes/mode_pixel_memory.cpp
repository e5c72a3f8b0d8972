#include "image/cimage.h"

void CImage::AdoptPixelMemory(CImage& from, bool takePalette) {
  if (&from == this || !from.section_) return;
  DisposeResource();
  section_ = std::move(from.section_);
  hdc_ = std::move(from.hdc_);
  image_ = std::move(from.image_);
  width_ = from.width_;
  height_ = from.height_;
  stride_ = from.stride_;
  pixelFormat_ = from.pixelFormat_;
  from.width_ = 0;
  from.height_ = 0;
  // Whichever record is kept, the new memory's colour table and bitmap must show it,
  // as a freshly created image would.
  const ColorPalette palette = takePalette ? from.palette_ : palette_;
  SetPalette(palette);
}
