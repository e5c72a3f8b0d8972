// Local deviation: each channel becomes the standard deviation of its (2R + 1)^2 window,
// edge pixels repeated outward: with the mean mu = S / P (truncated) the squared
// deviation is SS = sum(v - mu)^2, exactly sum(v^2) - 2 mu S + P mu^2, and the result
// round(sqrt(SS / P)).
#include <cmath>

#include "filters/other/channel_plane.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

bool CImage::ShowMeanSquareError(int32_t radius) {
  return RunPixelFilter(*this, FilterCaption("ShowMeanSquareError", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const int64_t r = Clamp(radius, 0, binarise::kMaxWindowRadius), p = (2 * r + 1) * (2 * r + 1);
    // SS / P is a variance of bytes (plus the truncation of the mean): below 128^2.
    std::vector<uint8_t> root(16385);
    for (size_t i = 0; i < root.size(); ++i) root[i] = uint8_t(RoundHalfEven(std::sqrt(double(i))));
    const MaskReader mask = MaskReader::Of(*this);
    std::vector<uint8_t> bytes;
    for (int32_t c = 0; c < std::min(bpp, 3); ++c)
      binarise::ForEachWindowSum(ChannelPlane(*this, bpp, c, bytes), int32_t(r), box, true,
                                 [&](int32_t y, const int64_t* sum, const int64_t* squares) {
        thread_local std::vector<uint8_t> out;
        out.resize(size_t(box.Right - box.Left + 1));
        for (size_t i = 0; i < out.size(); ++i) {
          const int64_t mu = sum[i] / p, ss = squares[i] - 2 * mu * sum[i] + p * mu * mu;
          out[i] = root[size_t(std::min<int64_t>(ss / p, 16384))];
        }
        BlendChannelRow(*this, bpp, c, y, box, out.data(), mask);
      });
  });
}
