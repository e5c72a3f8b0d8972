/*
 * Checks a bitmap held in one memory block and reads its colour table. ReadPackedDibLayout fills
 * in the layout only after the last check has passed, so a false return leaves the caller's layout
 * as it was. PackedDibPalette does no bounds check on the block and must be given a layout that
 * was accepted for the same bytes.
 */
#include "view/packed_dib.h"

#include <climits>

#include "platform/dib_section.h"

namespace view {

namespace {

constexpr size_t kHeaderSize = 40;

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool ReadPackedDibLayout(const uint8_t* bytes, size_t size, PackedDibLayout& layout) {
  if (!bytes || size < kHeaderSize) return false;
  if (U32(bytes) != kHeaderSize) return false;
  const int32_t width = int32_t(U32(bytes + 4));
  const int32_t height = int32_t(U32(bytes + 8));
  const int32_t bits = U16(bytes + 14);
  const uint32_t compression = U32(bytes + 16);
  const uint32_t used = U32(bytes + 32);
  // INT32_MIN has no positive counterpart in 32 bits, so its row count would not fit
  // layout.Height.
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  if (compression != 0) return false;  // run lengths and bit fields are not read

  int64_t colors = 0;
  if (bits <= 8) {
    const int64_t most = int64_t(1) << bits;
    colors = used != 0 ? int64_t(used) : most;
    if (colors > most) return false;
  }
  const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
  const int64_t stride = platform::SectionStride(width, bits);
  if (stride <= 0 || stride * rows > platform::kMaxSectionBytes) return false;
  // An 8-bit bitmap with a used count of 0 has 256 colours, so its rows begin at 40 + 4 * 256 =
  // 1064.
  const int64_t offset = int64_t(kHeaderSize) + 4 * colors;
  if (offset + stride * rows > int64_t(size)) return false;

  layout.Width = width;
  layout.Height = int32_t(rows);
  layout.TopDown = height < 0;
  layout.BitCount = bits;
  layout.ColorCount = int32_t(colors);
  layout.Stride = stride;
  layout.PixelOffset = offset;
  return true;
}

ColorPalette PackedDibPalette(const uint8_t* bytes, const PackedDibLayout& layout) {
  ColorPalette palette;
  palette.Flags = 0;
  palette.Count = uint32_t(layout.ColorCount);
  for (int32_t i = 0; i < layout.ColorCount && i < 256; ++i) palette.Entries[i] = U32(bytes + kHeaderSize + 4 * size_t(i));
  return palette;
}

}  // namespace view
