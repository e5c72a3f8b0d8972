#pragma once
#include <string>

#include "filters/analysis/fft_memory_guard.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/utility_pixel.h"
#include "platform/message_box.h"

// The door of the binarisations and thinnings: they walk one byte a pixel, so a picture
// of fewer bits a pixel, whose rows hold fewer bytes than pixels, is refused with a
// message before anything starts.
namespace binarise {

template <class Body>
bool RunOnBytePixels(CImage& img, const std::string& caption, int32_t changeKind, Body&& body) {
  if (img.Pointer() && Utility::GetPixelFormatBits(img.PixelFormat()) < 8) {
    MessageBox::ShowMessageBox(fft::LowBitDepthMessage(caption), 0, "", 5, 0, "");
    return false;
  }
  return RunOperation(img, caption, changeKind, body);
}

}  // namespace binarise
