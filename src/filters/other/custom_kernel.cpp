// Custom 5 x 5 kernel: each channel becomes sum(M(r, c) P(x + c - 2, y + r - 2)) /
// Divider + Offset, the division truncating toward zero; samples beyond the image are 0.
#include <cstdlib>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

namespace {

struct Tap {
  int32_t Dx, Dy, Weight;
};

// One row's sums over every byte of its pixels (the alpha byte's sum is made and never
// written), then the quotient: a sum is below 2^53 in magnitude, so the truncated
// double quotient is the exact integer one.
template <class Acc>
void KernelRow(const SourceCopy& src, const std::vector<Tap>& taps, int32_t y, int32_t x0, int64_t bytes,
               double divider, int32_t offset, uint8_t* out) {
  thread_local std::vector<Acc> sums;
  sums.assign(size_t(bytes), 0);
  Acc* s = sums.data();
  for (const Tap& t : taps) {
    const uint8_t* p = src.At(x0 + t.Dx, y + t.Dy);
    const Acc weight = Acc(t.Weight);
    for (int64_t j = 0; j < bytes; ++j) s[j] += weight * Acc(p[j]);
  }
  for (int64_t j = 0; j < bytes; ++j) {
    const int64_t v = int64_t(double(s[j]) / divider) + offset;
    out[j] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
}

}  // namespace

bool CImage::Convolute(int32_t (&matrix)[5][5], int32_t& offset, int32_t& divider) {
  // The dialog passes 1 .. 9999; a zero divider has no result and records no step.
  if (divider == 0) return false;
  return RunPixelFilter(*this, FilterCaption("Convolute", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    const SourceCopy src = SourceCopy::ZeroBorder(*this, 2);
    const int32_t channels = std::min(bpp, 3), off = offset;
    const double div = divider;
    // Only the non-zero coefficients are visited.
    std::vector<Tap> taps;
    int64_t weightSum = 0;
    for (int32_t r = 0; r < 5; ++r)
      for (int32_t c = 0; c < 5; ++c)
        if (matrix[r][c] != 0) {
          taps.push_back({c - 2, r - 2, matrix[r][c]});
          weightSum += std::llabs(int64_t(matrix[r][c]));
        }
    // 32-bit sums while no sum can leave them, else 64-bit (25 coefficients of any size
    // cannot overflow those).
    const bool narrow = weightSum * 255 < (int64_t(1) << 31);
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const int32_t count = x1 - x0 + 1;
      const int64_t bytes = int64_t(count) * bpp;
      thread_local std::vector<uint8_t> out;
      out.resize(size_t(bytes));
      if (narrow) KernelRow<int32_t>(src, taps, y, x0, bytes, div, off, out.data());
      else KernelRow<int64_t>(src, taps, y, x0, bytes, div, off, out.data());
      BlendRowByMask(Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp, out.data(), mask, count, bpp, channels);
    });
  });
}
