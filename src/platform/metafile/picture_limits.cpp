/*
 * Bounds a picture's area and its drawing work by the length of its file.
 */
#include "platform/metafile/picture_limits.h"

#include <algorithm>

#include "platform/dib_section.h"

namespace platform::metafile {

bool PictureFits(int64_t width, int64_t height, size_t fileBytes) {
  if (width <= 0 || height <= 0) return false;
  const int64_t most = std::min<int64_t>(kMaxSectionBytes / 4,
                                         kFreePixels + int64_t(std::min<size_t>(fileBytes, size_t(1) << 40)) * kPixelsPerFileByte);
  // Dividing keeps width * height from overflowing.
  return width <= most && height <= most / width;
}

int64_t DrawingBudget(size_t fileBytes) {
  // The cap of 2^40 bytes keeps the product at 2^51, within int64_t.
  return kFreeWork + int64_t(std::min<size_t>(fileBytes, size_t(1) << 40)) * kWorkPerFileByte;
}

}  // namespace platform::metafile
