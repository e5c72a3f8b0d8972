#include "view/nearest_copy.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace view {

namespace {

// Source index of each destination pixel first .. first + count - 1 (64-bit products:
// a wide view times a wide source passes 32 bits).
void BuildTable(std::vector<int32_t>& table, int32_t first, int32_t count, int32_t dest, int32_t destExtent,
                int32_t src, int32_t srcExtent, int32_t srcLimit, int32_t scale) {
  table.resize(size_t(count));
  for (int32_t k = 0; k < count; ++k) {
    int64_t s = src + (int64_t(first + k - dest) * srcExtent) / destExtent;
    s = std::clamp<int64_t>(s, 0, srcLimit - 1);
    table[size_t(k)] = int32_t(s) * scale;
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
      for (int c = 0; c < 3; ++c) d[c] = uint8_t(d[c] + ((int32_t(p[c]) - d[c]) * a) / 256);
    }
  }
}

}  // namespace

void NearestCopyToBuffer(const BufferRows& dst, const SourceRows& src, int32_t destX, int32_t destY,
                         int32_t destWidth, int32_t destHeight, int32_t srcX, int32_t srcY, int32_t srcWidth,
                         int32_t srcHeight, const int32_t* rowBackground) {
  if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return;
  if (!dst.Bits || !src.Bits || src.Width <= 0 || src.Height <= 0) return;
  const int32_t bpp = src.BytesPerPixel;
  if (bpp != 1 && bpp != 3 && bpp != 4) return;

  int64_t c0 = destX, n = destWidth;
  if (destX < 0) {
    c0 = 0;
    n = int64_t(destWidth) + destX;
  }
  if (c0 + n >= dst.Width) n = dst.Width - c0;
  int64_t r0 = destY, m = destHeight;
  if (destY < 0) {
    r0 = 0;
    m = int64_t(destHeight) + destY;
  }
  if (r0 + m >= dst.Height) m = dst.Height - r0;
  if (n <= 0 || m <= 0) return;

  static thread_local std::vector<int32_t> cols, rows;
  BuildTable(cols, int32_t(c0), int32_t(n), destX, destWidth, srcX, srcWidth, src.Width, bpp);
  BuildTable(rows, int32_t(r0), int32_t(m), destY, destHeight, srcY, srcHeight, src.Height, 1);

  // At 100 % a 24-bit row is one block of bytes, as long as no sample was held at an edge.
  const bool straight = bpp == 3 && destWidth == srcWidth && destHeight == srcHeight &&
                        cols[size_t(n - 1)] - cols[0] == int32_t((n - 1) * 3);
  const size_t rowBytes = size_t(n) * 3;
  for (int64_t k = 0; k < m; ++k) {
    const int64_t j = r0 + k;
    uint8_t* d = dst.Bits + j * dst.Stride + c0 * 3;
    const int32_t srcRow = rows[size_t(k)];
    const uint8_t* s = src.Bits + int64_t(srcRow) * src.Stride;
    if (straight) {
      std::memcpy(d, s + cols[0], rowBytes);
      continue;
    }
    bool reuse = k > 0 && srcRow == rows[size_t(k - 1)];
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
