#pragma once
#include <cstdint>
#include <vector>

// The document view's own zoomed copy of grey, 24-bit and 32-bit images into its
// 24-bit back buffer: nearest-neighbour sampling through a column and a row table,
// rows that sample the same source row copied from the row above.
namespace view {

struct BufferRows {
  uint8_t* Bits = nullptr;  // 24-bit B,G,R rows, top-down
  int32_t Stride = 0, Width = 0, Height = 0;
};

struct SourceRows {
  const uint8_t* Bits = nullptr;
  int32_t Stride = 0, Width = 0, Height = 0;
  int32_t BytesPerPixel = 0;  // 1 grey (the byte is the level), 3 B,G,R, 4 B,G,R,A
};

// Which source pixel every destination pixel of one copy samples, clipped to the
// destination: buffer columns FirstCol .. FirstCol + Cols.size() - 1 take source columns
// Cols[k] (already held inside the source), rows alike.
struct NearestMap {
  int32_t FirstCol = 0, FirstRow = 0;
  std::vector<int32_t> Cols, Rows;
  bool Empty() const { return Cols.empty() || Rows.empty(); }
};

// The map of a copy of the (srcX, srcY, srcWidth, srcHeight) block of a source of
// srcImageWidth x srcImageHeight onto the (destX, destY, destWidth, destHeight) block of
// dst, clipped to dst (empty when nothing is drawn). Destination pixel i samples source
// column srcX + (i - destX) * srcWidth / destWidth (truncated): the source pixel whose
// span holds the destination pixel's left edge; rows alike. Samples that fall off the
// source take its nearest edge pixel.
NearestMap MapNearest(const BufferRows& dst, int32_t srcImageWidth, int32_t srcImageHeight, int32_t destX,
                      int32_t destY, int32_t destWidth, int32_t destHeight, int32_t srcX, int32_t srcY,
                      int32_t srcWidth, int32_t srcHeight);

// Draws src onto dst through a map whose columns and rows index src. 32-bit pixels are
// blended over what the buffer holds: d + (s - d) * a / 256, truncated toward zero.
// rowBackground (32-bit sources, may be null): per buffer row, a value that is equal for
// two rows exactly when the background under them is the same; a row is copied from the
// one above only then.
void CopyByMap(const BufferRows& dst, const SourceRows& src, const NearestMap& map, const int32_t* rowBackground);

}  // namespace view
