#pragma once
#include <cstdint>
#include <vector>

#include "image/cimage_fwd.h"

// The second picture that drives the variable blur and the displacement, as it lies
// over the image it works on: stretched once over the whole of it, each image pixel
// taking the picture's pixel under its centre (what the platform's nearest-pixel block
// transfer gives between pictures of one format), or repeated at its own size from the
// top-left corner. Read through index tables, so no map of the image's size is made
// and a one-pixel picture costs no more than a large one.
//
// `picture` must be of the map's format (8: grey, 24: RGB); a picture of another format
// or without pixels reads as black.
class MapPicture {
 public:
  MapPicture(const CImage& picture, int32_t width, int32_t height, int32_t colorBits, bool stretch);
  // The picture's row under image row y (0 .. height - 1).
  const uint8_t* Row(int32_t y) const { return base_ + int64_t(Source(y, height_, rows_)) * stride_; }
  // The byte offset within such a row of image column x's pixel.
  int32_t Column(int32_t x) const { return columns_[size_t(x)]; }

 private:
  int32_t Source(int32_t i, int32_t n, int32_t size) const {
    return stretch_ ? int32_t((2 * int64_t(i) + 1) * size / (2 * int64_t(n))) : i % size;
  }
  CImagePtr black_;
  const uint8_t* base_ = nullptr;
  int64_t stride_ = 0;
  int32_t height_ = 0, rows_ = 1;
  bool stretch_ = false;
  std::vector<int32_t> columns_;
};
