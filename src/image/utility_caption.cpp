/*
 * Builds a caption from the last part of the image's path and a suffix chosen by its pixel format;
 * a format without a suffix leaves the bare name.
 */
#include "image/utility_caption.h"

#include "image/cimage.h"
#include "image/pixel_format.h"

namespace Utility {

namespace {

const char* ModeSuffix(int32_t pixelFormat) {
  switch (pixelFormat) {
    case PixelFormat24bppRGB: return " (RGB/8)*";
    case PixelFormat32bppARGB: return " (RGBA/8)*";
    case PixelFormat8bppIndexed:
    case PixelFormat4bppIndexed: return " (索引)*";
    case PixelFormat8bppGray: return " (灰色/8)*";
    case PixelFormat1bppIndexed: return " (位图)*";
    default: return "";
  }
}

}  // namespace

std::string GetDocumentCaption(const CImage& image) {
  const std::string& path = image.FileName();
  // Either separator may stand in a path that came from elsewhere.
  const size_t slash = path.find_last_of("/\\");
  // A path that ends in a separator gives an empty name, so only the suffix remains.
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name + ModeSuffix(image.PixelFormat());
}

}  // namespace Utility
