#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CImage;

// Packed device-independent bitmaps as the clipboard holds them: a header, the
// colour table or colour masks, and the rows bottom-up (top-down with a negative
// height).
namespace ClipboardDib {

// The image as a block: a 40-byte header, Count colour-table entries for palette
// images (the colours-used field says how many), 16-bit 565 pixels with their three
// masks. Empty for an image without pixels.
std::vector<uint8_t> Make(const CImage& img);

// Makes img from a block. Header sizes 40 to 124 are honoured, bit-field pixels are
// converted, run-length data is declined; the block must hold every row it claims
// before any pixel memory is made. pixelOffset: where the rows start when a file
// header said so, else -1 (right after header, masks and colour table).
bool Read(const uint8_t* block, size_t size, int64_t pixelOffset, CImage& img);

}  // namespace ClipboardDib
