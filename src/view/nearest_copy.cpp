/*
 * Draws a zoomed image into the 24-bit back buffer in two steps. MapNearest clips the destination
 * block to the buffer and works out which source pixel each remaining column and row samples.
 * CopyByMap then walks those tables and writes the rows with no further clipping, so a map must be
 * drawn with the buffer and source sizes it was built for.
 */
#include "view/nearest_copy.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace view {

namespace {

// Source index of each destination pixel first .. first + count - 1 (64-bit products:
// a wide view times a wide source passes 32 bits).
void BuildTable(std::vector<int32_t>& table, int32_t first, int32_t count, int32_t dest, int32_t destExtent,
                int32_t src, int32_t srcExtent, int32_t srcLimit) {
  table.resize(size_t(count));
  for (int32_t k = 0; k < count; ++k) {
    // With src 0, srcExtent 100 and destExtent 250, the destination pixel at offset 7 gives 700 /
    // 250 = 2, so it samples source pixel 2.
    int64_t s = src + (int64_t(first + k - dest) * srcExtent) / destExtent;
    // The clamp needs srcLimit to be at least 1; MapNearest turns away empty sources before
    // calling.
    s = std::clamp<int64_t>(s, 0, srcLimit - 1);
    table[size_t(k)] = int32_t(s);
  }
}

void GreyRow(uint8_t* d, const uint8_t* s, const int32_t* cols, int32_t n) {
  for (int32_t i = 0; i < n; ++i, d += 3) {
    const uint8_t v = s[cols[i]];
    d[0] = v;
    d[1] = v;
    d[2] = v;
  }
}

void BgrRow(uint8_t* d, const uint8_t* s, const int32_t* cols, int32_t n) {
  for (int32_t i = 0; i < n; ++i, d += 3) {
    const uint8_t* p = s + cols[i];
    d[0] = p[0];
    d[1] = p[1];
    d[2] = p[2];
  }
}

void BlendRow(uint8_t* d, const uint8_t* s, const int32_t* cols, int32_t n) {
  for (int32_t i = 0; i < n; ++i, d += 3) {
    const uint8_t* p = s + cols[i];
    const int32_t a = p[3];
    if (a == 255) {
      d[0] = p[0];
      d[1] = p[1];
      d[2] = p[2];
    } else if (a != 0) {
      // With d 100, p 200 and a 128 the result is 100 + 12800 / 256 = 150. Because of the divisor
      // 256, alpha 255 would turn 0 into 254 instead of 255, hence the plain copy above.
      for (int c = 0; c < 3; ++c) d[c] = uint8_t(d[c] + ((int32_t(p[c]) - d[c]) * a) / 256);
    }
  }
}

}  // namespace

NearestMap MapNearest(const BufferRows& dst, int32_t srcImageWidth, int32_t srcImageHeight, int32_t destX,
                      int32_t destY, int32_t destWidth, int32_t destHeight, int32_t srcX, int32_t srcY,
                      int32_t srcWidth, int32_t srcHeight) {
  NearestMap map;
  if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return map;
  if (!dst.Bits || srcImageWidth <= 0 || srcImageHeight <= 0) return map;
  int64_t c0 = destX, n = destWidth;
  if (destX < 0) {
    c0 = 0;
    // destX is negative here, so adding it drops the columns left of the buffer: -30 with a width
    // of 100 leaves 70.
    n = int64_t(destWidth) + destX;
  }
  if (c0 + n >= dst.Width) n = dst.Width - c0;
  int64_t r0 = destY, m = destHeight;
  if (destY < 0) {
    r0 = 0;
    m = int64_t(destHeight) + destY;
  }
  if (r0 + m >= dst.Height) m = dst.Height - r0;
  if (n <= 0 || m <= 0) return map;
  map.FirstCol = int32_t(c0);
  map.FirstRow = int32_t(r0);
  // The unclipped destX and destWidth go in, so a clipped copy samples the same source pixels as
  // the whole block would.
  BuildTable(map.Cols, int32_t(c0), int32_t(n), destX, destWidth, srcX, srcWidth, srcImageWidth);
  BuildTable(map.Rows, int32_t(r0), int32_t(m), destY, destHeight, srcY, srcHeight, srcImageHeight);
  return map;
}

void CopyByMap(const BufferRows& dst, const SourceRows& src, const NearestMap& map, const int32_t* rowBackground) {
  if (map.Empty() || !dst.Bits || !src.Bits) return;
  const int32_t bpp = src.BytesPerPixel;
  if (bpp != 1 && bpp != 3 && bpp != 4) return;
  const int64_t n = int64_t(map.Cols.size()), m = int64_t(map.Rows.size());
  // Kept between calls to reuse its memory, and per thread so that two copies never share it.
  static thread_local std::vector<int32_t> cols;
  cols.resize(size_t(n));
  for (int64_t k = 0; k < n; ++k) cols[size_t(k)] = map.Cols[size_t(k)] * bpp;
  // A 24-bit row whose columns follow each other one by one (100 %, no sample held at
  // an edge) is one block of bytes.
  const bool straight =
      bpp == 3 && std::adjacent_find(map.Cols.begin(), map.Cols.end(), [](int32_t a, int32_t b) {
                    return b != a + 1;
                  }) == map.Cols.end();
  const size_t rowBytes = size_t(n) * 3;
  const int64_t c0 = map.FirstCol, r0 = map.FirstRow;
  for (int64_t k = 0; k < m; ++k) {
    const int64_t j = r0 + k;
    uint8_t* d = dst.Bits + j * dst.Stride + c0 * 3;
    const int32_t srcRow = map.Rows[size_t(k)];
    const uint8_t* s = src.Bits + int64_t(srcRow) * src.Stride;
    if (straight) {
      std::memcpy(d, s + cols[0], rowBytes);
      continue;
    }
    bool reuse = k > 0 && srcRow == map.Rows[size_t(k - 1)];
    // A blended row also depends on what lay under it. With a null rowBackground, rows are reused
    // on the source row alone, which fits only a background that is the same from row to row.
    if (reuse && bpp == 4 && rowBackground) reuse = rowBackground[j] == rowBackground[j - 1];
    if (reuse) {
      std::memcpy(d, d - dst.Stride, rowBytes);
      continue;
    }
    switch (bpp) {
      case 1: GreyRow(d, s, cols.data(), int32_t(n)); break;
      case 3: BgrRow(d, s, cols.data(), int32_t(n)); break;
      default: BlendRow(d, s, cols.data(), int32_t(n)); break;
    }
  }
}

}  // namespace view
