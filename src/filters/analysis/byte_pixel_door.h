#pragma once
#include <string>

#include "filters/analysis/fft_memory_guard.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/utility_pixel.h"
#include "platform/message_box.h"

// The door of the binarisations and thinnings: they read and write one byte a pixel, so
// a picture of any other depth is refused with a message before anything starts (rows
// of 1-bit and 4-bit pictures hold fewer bytes than pixels).
namespace binarise {

inline std::string EightBitOnlyMessage(const std::string& caption) {
  return "不能完成\"\"" + caption + "\"\"命令,因为它只能用于8位的图像.";
}

template <class Body>
bool RunOnBytePixels(CImage& img, const std::string& caption, int32_t changeKind, Body&& body) {
  const int32_t bits = img.Pointer() ? Utility::GetPixelFormatBits(img.PixelFormat()) : 8;
  if (bits != 8) {
    const std::string text = bits < 8 ? fft::LowBitDepthMessage(caption) : EightBitOnlyMessage(caption);
    MessageBox::ShowMessageBox(text, 0, "", 5, 0, "");
    return false;
  }
  return RunOperation(img, caption, changeKind, body);
}

}  // namespace binarise
