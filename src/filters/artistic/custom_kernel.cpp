// Custom 5 x 5 kernel: each channel becomes sum(M(r, c) P(x + c - 2, y + r - 2)) /
// Divider + Offset, the division truncating toward zero; samples beyond the image are 0.
#include <vector>

#include "filters/filter_frame.h"
#include "image/cimage.h"

bool CImage::Convolute(int32_t (&matrix)[5][5], int32_t& offset, int32_t& divider) {
  // The dialog passes 1 .. 9999; a zero divider has no result and records no step.
  if (divider == 0) return false;
  return RunPixelFilter(*this, "自定义", [] {}, [&](int32_t bpp, const platform::Rect&) {
    const SourceCopy src = SourceCopy::ZeroBorder(*this, 2);
    const int32_t channels = std::min(bpp, 3), div = divider, off = offset;
    // Only the non-zero coefficients are visited.
    struct Tap {
      int32_t Dx, Dy, Weight;
    };
    std::vector<Tap> taps;
    for (int32_t r = 0; r < 5; ++r)
      for (int32_t c = 0; c < 5; ++c)
        if (matrix[r][c] != 0) taps.push_back({c - 2, r - 2, matrix[r][c]});
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const int32_t count = x1 - x0 + 1;
      thread_local std::vector<int64_t> sums;
      thread_local std::vector<uint8_t> out;
      sums.assign(size_t(count) * size_t(channels), 0);
      out.resize(size_t(count) * size_t(bpp));
      for (const Tap& t : taps) {
        const uint8_t* p = src.At(x0 + t.Dx, y + t.Dy);
        for (int32_t i = 0; i < count; ++i)
          for (int32_t c = 0; c < channels; ++c)
            sums[size_t(i * channels + c)] += int64_t(t.Weight) * p[int64_t(i) * bpp + c];
      }
      for (int32_t i = 0; i < count; ++i)
        for (int32_t c = 0; c < channels; ++c) {
          // In 64 bits: 25 coefficients of any size cannot overflow before the clamp.
          const int64_t v = sums[size_t(i * channels + c)] / div + off;
          out[size_t(i) * size_t(bpp) + size_t(c)] = uint8_t(Clamp<int64_t>(v, 0, 255));
        }
      BlendRowByMask(Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp, out.data(), mask, count, bpp, channels);
    });
  });
}
