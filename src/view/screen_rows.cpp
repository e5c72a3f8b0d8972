#include "view/screen_rows.h"

#include <algorithm>
#include <cstring>

#include "image/ops/thread_pool.h"

namespace view {

namespace {

// Four pixels from three 32-bit reads of their twelve bytes (little-endian: a read of
// B,G,R,x is 0xxxRRGGBB); the alpha byte is set over whatever the shifts leave there.
void Row(const uint8_t* s, uint32_t* d, int32_t width) {
  int32_t x = 0;
  for (; x + 4 <= width; x += 4, s += 12) {
    uint32_t a, b, c;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + 4, 4);
    std::memcpy(&c, s + 8, 4);
    d[x] = 0xFF000000u | a;
    d[x + 1] = 0xFF000000u | a >> 24 | b << 8;
    d[x + 2] = 0xFF000000u | b >> 16 | c << 16;
    d[x + 3] = 0xFF000000u | c >> 8;
  }
  for (; x < width; ++x, s += 3) d[x] = 0xFF000000u | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | uint32_t(s[0]);
}

}  // namespace

void Bgr24ToRgb32Rows(const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride, int32_t width,
                      int32_t rows) {
  if (width <= 0 || rows <= 0) return;
  // Bands of about 64 K pixels: a small strip stays on the calling thread.
  const int32_t bandRows = std::max<int32_t>(1, (1 << 16) / width);
  const int32_t bands = (rows + bandRows - 1) / bandRows;
  ThreadPool::Run(bands, [&](int32_t band) {
    const int32_t first = band * bandRows, last = std::min(rows, first + bandRows);
    for (int32_t y = first; y < last; ++y)
      Row(src + int64_t(y) * srcStride, reinterpret_cast<uint32_t*>(dst + int64_t(y) * dstStride), width);
  });
}

}  // namespace view
