/*
 * Decodes the sample picture into a grid with a repeated edge, so that code blending neighbouring
 * pixels can read past the last row or column.
 */
#include "dialogs/about/padded_photo.h"

#include <cstring>

#include "formats/utility_codecs.h"
#include "platform/picture.h"

PaddedPhoto::PaddedPhoto(const std::vector<uint8_t>& fileBytes, int32_t width, int32_t height)
    : stride_(width + 2), pixels_(size_t(width + 2) * size_t(height + 2), 0) {
  const std::shared_ptr<StdPicture> picture = Utility::PictureFromBytes(fileBytes);
  const platform::DibSection* section = picture ? picture->Pixels() : nullptr;
  // Leaves the grid at its initial zeros and loaded_ false.
  if (!section || section->Width() != width || section->Height() != height) return;
  std::vector<uint8_t> bits(size_t(width) * size_t(height) * 4, 0);
  Utility::GetBitmapBits(*picture, bits);
  for (int32_t i = 0; i < height; ++i) {
    uint32_t* row = pixels_.data() + size_t(i + 1) * size_t(stride_);
    std::memcpy(row + 1, bits.data() + size_t(i) * size_t(width) * 4, size_t(width) * 4);
    for (int32_t c = 1; c <= width; ++c) row[c] &= 0x00FFFFFFu;
    row[0] = row[1];
    row[width + 1] = row[width];
  }
  // Must follow the loop: rows 1 and height already have their side pixels by now, so copying them
  // whole also fills the four corners.
  std::memcpy(pixels_.data(), Row(1), size_t(stride_) * 4);
  std::memcpy(pixels_.data() + size_t(height + 1) * size_t(stride_), Row(height), size_t(stride_) * 4);
  loaded_ = true;
}
