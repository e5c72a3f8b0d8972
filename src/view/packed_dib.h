#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/colors.h"

// The layout of a packed device-independent bitmap (a 40-byte header, the colour
// table, the rows) as a scanner hands it over, checked against the block it lies in.
namespace view {

struct PackedDibLayout {
  int32_t Width = 0;
  int32_t Height = 0;    // rows, always positive
  bool TopDown = false;  // the header's height was negative
  int32_t BitCount = 0;
  int32_t ColorCount = 0;   // colour-table entries (0 above 8 bits)
  int64_t Stride = 0;       // bytes per row, 4-byte aligned
  int64_t PixelOffset = 0;  // first byte of the rows from the block's start
};

// False when the block cannot be read as such a bitmap: another header size, a
// compression or bit-field layout, a bit count other than 1, 4, 8, 24 and 32, an empty
// or unrepresentable size, more colours than the bit count can address, or rows that
// do not all lie in the block.
bool ReadPackedDibLayout(const uint8_t* bytes, size_t size, PackedDibLayout& layout);

// The colour table entries copied as they stand (blue, green, red, fourth byte).
ColorPalette PackedDibPalette(const uint8_t* bytes, const PackedDibLayout& layout);

}  // namespace view
