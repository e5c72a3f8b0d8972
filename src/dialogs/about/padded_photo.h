#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The sample picture surrounded by a one-pixel border that repeats its edge pixels:
// height + 2 rows of width + 2 pixels (0x00RRGGBB), top row first. At(r, c) is the
// picture's pixel at row clamp(r - 1) and column clamp(c - 1). A picture that is
// missing, damaged or not of the given size leaves every pixel black.
class PaddedPhoto {
 public:
  PaddedPhoto(const std::vector<uint8_t>& fileBytes, int32_t width, int32_t height);

  uint32_t At(int32_t row, int32_t column) const { return pixels_[size_t(row) * size_t(stride_) + size_t(column)]; }
  const uint32_t* Row(int32_t row) const { return pixels_.data() + size_t(row) * size_t(stride_); }
  // Pixels from one row to the next.
  int32_t Stride() const { return stride_; }
  bool Loaded() const { return loaded_; }

 private:
  int32_t stride_;
  std::vector<uint32_t> pixels_;
  bool loaded_ = false;
};
