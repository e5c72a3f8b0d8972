#pragma once
#include <cstdint>

// The one check a reader makes before it allocates pixels: a header's size must fit the
// pixel-memory cap and what the file's own bytes can decode to.

// The most bytes one image's pixels, or a reader's decoded samples, may take.
constexpr uint64_t kMostPixelBytes = 0x7FFFFFFF;

// Bytes of width x height pixels of bitsPerPixel bits, each row rounded up to whole
// bytes; UINT64_MAX when a side is not above 0 or the product passes the cap.
constexpr uint64_t DecodedBytes(int64_t width, int64_t height, int64_t bitsPerPixel) {
  if (width <= 0 || height <= 0 || bitsPerPixel <= 0) return UINT64_MAX;
  if (uint64_t(width) > (kMostPixelBytes * 8) / uint64_t(bitsPerPixel)) return UINT64_MAX;
  const uint64_t row = (uint64_t(width) * uint64_t(bitsPerPixel) + 7) / 8;
  if (uint64_t(height) > kMostPixelBytes / row) return UINT64_MAX;
  return row * uint64_t(height);
}

// True when a file of fileSize bytes can hold width x height pixels of bitsPerPixel
// bits (as the file stores them once decoded): within the cap, and no more than
// `expansion` bytes for each byte of the file (the format's best compression ratio).
constexpr bool SizePlausible(int64_t width, int64_t height, int64_t bitsPerPixel, uint64_t fileSize,
                             uint64_t expansion) {
  const uint64_t bytes = DecodedBytes(width, height, bitsPerPixel);
  if (bytes > kMostPixelBytes || expansion == 0) return false;
  return (bytes + expansion - 1) / expansion <= fileSize;
}
