// Gaussian blur: the tent blur of radius R, each blurred row blended into the image by
// the mask.
#include "filters/filter_captions.h"
#include "filters/tent_blur.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {
constexpr const char* kCaption = FilterCaption("GuassBlur", CaptionAt::Operation);
}  // namespace

bool CImage::GaussianBlur(int32_t radius) {
  RunFilter(*this, kCaption, [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const platform::Rect box = WorkBoxOf(*this);
    if (bpp == 0) return false;
    TentBlur::Run(*this, box, bpp, radius, [](auto bytes, const TentBlur::Row& row) {
      constexpr int kBpp = decltype(bytes)::value;
      BlendRowByMask(row.Pixels, row.Blurred, row.Mask, row.Count, kBpp, kBpp);
    });
    return false;
  });
  return false;
}
