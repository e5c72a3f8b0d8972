// Average blur: the selected area takes its mean colour. Every selected pixel counts
// fully in the mean; the mask only weighs how far each pixel moves toward it. Alpha is
// neither summed nor changed.
#include <algorithm>
#include <mutex>
#include <vector>

#include "base/pixel_math.h"
#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"

namespace {

constexpr const char* kCaption = FilterCaption("AverageBlur", CaptionAt::Operation);

// Channel sums in 64 bits: a 12-megapixel white image already passes 2^31.
struct Sums {
  int64_t Channel[3] = {};
  int64_t Pixels = 0;
};

// Adds the first `channels` bytes of `count` pixels of kBpp bytes to sums: sixteen pixels
// at a time into 32-bit lanes (a lane gains at most 255 a step, and takes at most 2^20
// steps before it is added into the sums), so the loop runs on whole vectors.
template <int kBpp>
void AddPixels(const uint8_t* p, int64_t count, int32_t channels, int64_t* sums) {
  constexpr int kBlock = 16 * kBpp;
  int64_t i = 0;
  while (count - i >= 16) {
    const int64_t blocks = std::min<int64_t>((count - i) / 16, int64_t(1) << 20);
    uint32_t lanes[kBlock] = {};
    for (int64_t b = 0; b < blocks; ++b, p += kBlock)
      for (int k = 0; k < kBlock; ++k) lanes[k] += p[k];
    for (int k = 0; k < kBlock; ++k)
      if (k % kBpp < channels) sums[k % kBpp] += lanes[k];
    i += blocks * 16;
  }
  for (; i < count; ++i, p += kBpp)
    for (int32_t c = 0; c < channels; ++c) sums[c] += p[c];
}

Sums SumSelected(const CImage& img, int32_t bpp, int32_t channels) {
  Sums total;
  std::mutex lock;
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t*) {
    const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
    Sums row;
    row.Pixels = int64_t(x1) - x0 + 1;
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { AddPixels<kBpp>(p, row.Pixels, channels, row.Channel); });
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
    // One row of the mean, as wide as the image, serves every row.
    std::vector<uint8_t> result(size_t(Width()) * size_t(bpp));
    for (size_t i = 0; i < result.size(); ++i) result[i] = mean[i % size_t(bpp)];
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      BlendRowByMask(Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp, result.data(), mask, x1 - x0 + 1, bpp,
                     channels);
    });
    return true;
  });
}
