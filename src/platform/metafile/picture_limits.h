#pragma once
#include <cstddef>
#include <cstdint>

// What a metafile may ask of the reader, measured by what it holds. A few records can
// name any size and repeat a full-page drawing thousands of times; these bounds keep
// the picture to what its bytes can plausibly describe and the drawing to a fixed
// amount of work, whatever the header claims.
namespace platform::metafile {

// A picture may have kFreePixels plus kPixelsPerFileByte for each byte of its file,
// and never more than a 32-bit section holds.
constexpr int64_t kFreePixels = int64_t(1) << 22;  // 2048 x 2048
constexpr int64_t kPixelsPerFileByte = 256;
bool PictureFits(int64_t width, int64_t height, size_t fileBytes);

// Pixels the records of one file may paint in all; the records after the one that
// would pass it are not drawn.
constexpr int64_t kMostDrawnPixels = int64_t(1) << 27;

}  // namespace platform::metafile
