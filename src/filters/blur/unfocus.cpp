// Unfocus: the plain mean of the square of side 2r + 1 around each pixel, every byte of
// a 32-bit pixel alpha included, without weighting by alpha.
#include "filters/blur/box_blur.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

bool CImage::Unfocus(int32_t radius) {
  return BoxMeanFilter(*this, radius, FilterCaption("Unfocus", CaptionAt::Operation), false);
}
