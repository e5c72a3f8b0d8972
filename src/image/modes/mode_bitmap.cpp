/*
 * Turns an 8-bit grey image into 1-bit black and white, either as a separate image or in place by
 * building that image and taking over its pixels.
 */
#include "image/cimage.h"
#include "image/modes/mode_bitmap_methods.h"
#include "image/modes/mode_codes.h"
#include "image/ops/operation_frame.h"

CImagePtr CImage::GetBitmapModeImage(int32_t dither, int32_t value) const {
  if (pixelFormat_ != PixelFormat8bppGray || !section_ || section_->BitCount() != 8) return nullptr;
  CImagePtr out = CImage::New();
  // Bayer8, Threshold16 and AlternatingDiffusion only OR white bits in, so they need this plane to
  // start zeroed.
  if (!out->CreateNewImage(width_, height_, 1, 0)) return nullptr;
  const ModeBitmap::GreyPlane src{Pointer(), stride_, width_, height_};
  const ModeBitmap::BitPlane dst{out->Pointer(), out->Stride()};
  switch (dither) {
    case BitmapConversionMethod::Threshold50: ModeBitmap::Threshold50(src, dst); break;
    case BitmapConversionMethod::Bayer8: ModeBitmap::Bayer8(src, dst); break;
    // Only this method uses value: it divides the error, and anything below 1 counts as 1.
    case BitmapConversionMethod::FloydSteinberg: ModeBitmap::FloydSteinberg(src, dst, value); break;
    case BitmapConversionMethod::AlternatingDiffusion: ModeBitmap::AlternatingDiffusion(src, dst); break;
    case BitmapConversionMethod::Threshold16: ModeBitmap::Threshold16(src, dst); break;
    default: break;  // no such method: the image stays black
  }
  return out;
}

void CImage::ChangeToBitmapMode(int32_t dither, int32_t value) {
  if (pixelFormat_ != PixelFormat8bppGray || !section_ || section_->BitCount() != 8) return;
  // The conversion runs between the two events, so that the time shown is its own.
  RunInScope(*this, "Bitmap模式", ChangeKind::Mode, [&](OperationScope&) {
    CImagePtr copy = GetBitmapModeImage(dither, value);
    // The format test above has already passed, so null here means the 1-bit image could not be
    // created.
    if (!copy) throw std::bad_alloc();
    AdoptPixelMemory(*copy, true);
    return true;
  });
}
