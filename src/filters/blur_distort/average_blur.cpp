// Average blur: the selected area takes its mean colour. Every selected pixel counts
// fully in the mean; the mask only weighs how far each pixel moves toward it. Alpha is
// neither summed nor changed.
#include <mutex>
#include <vector>

#include "base/pixel_math.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

constexpr const char* kCaption = "平均";

// Channel sums in 64 bits: a 12-megapixel white image already passes 2^31.
struct Sums {
  int64_t Channel[3] = {};
  int64_t Pixels = 0;
};

Sums SumSelected(const CImage& img, int32_t bpp, int32_t channels) {
  Sums total;
  std::mutex lock;
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t*) {
    const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
    Sums row;
    for (int32_t x = x0; x <= x1; ++x, p += bpp)
      for (int32_t c = 0; c < channels; ++c) row.Channel[c] += p[c];
    row.Pixels = int64_t(x1) - x0 + 1;
    // Integer sums: the order in which rows arrive changes nothing.
    std::lock_guard guard(lock);
    for (int32_t c = 0; c < channels; ++c) total.Channel[c] += row.Channel[c];
    total.Pixels += row.Pixels;
  });
  return total;
}

}  // namespace

bool CImage::AverageBlur() {
  return RunFilter(*this, kCaption, [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0) return true;
    const int32_t channels = bpp == 1 ? 1 : 3;
    const Sums sums = SumSelected(*this, bpp, channels);
    if (sums.Pixels == 0) return true;
    uint8_t mean[4] = {};
    for (int32_t c = 0; c < channels; ++c)
      mean[c] = ClampToByte(RoundHalfEven(double(sums.Channel[c]) / double(sums.Pixels)));
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const int32_t count = x1 - x0 + 1;
      thread_local std::vector<uint8_t> result;
      result.resize(size_t(count) * size_t(bpp));
      for (int32_t i = 0; i < count; ++i)
        for (int32_t c = 0; c < bpp; ++c) result[size_t(i) * bpp + c] = mean[c];
      BlendRowByMask(Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp, result.data(), mask, count, bpp, channels);
    });
    return true;
  });
}
