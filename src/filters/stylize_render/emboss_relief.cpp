// Emboss and relief: each channel compares samples taken at an offset along a direction,
// read from a copy of the pixels with every position clamped to the image. A sample
// blends two neighbouring columns with 10-bit weights.
#include <algorithm>
#include <string>
#include <vector>

#include "base/pixel_math.h"
#include "filters/analysis/edge_frame.h"
#include "filters/filter_frame.h"
#include "filters/stylize_render/emboss_offset.h"
#include "image/cimage.h"

namespace {

int32_t ClampIndex(int64_t v, int32_t size) { return int32_t(std::clamp<int64_t>(v, 0, int64_t(size) - 1)); }

// Byte offsets, within a row of the copy, of the two columns of the forward and the
// backward sample of every column x.
struct SampleColumns {
  std::vector<ptrdiff_t> Forward, ForwardNext, Backward, BackwardNext;
  SampleColumns(int32_t width, int64_t ix, int32_t bpp) {
    const size_t n = size_t(std::max(width, 0));
    Forward.resize(n);
    ForwardNext.resize(n);
    Backward.resize(n);
    BackwardNext.resize(n);
    for (int32_t x = 0; x < width; ++x) {
      const int32_t f = ClampIndex(x + ix, width), b = ClampIndex(x - ix, width);
      Forward[size_t(x)] = ptrdiff_t(f) * bpp;
      ForwardNext[size_t(x)] = ptrdiff_t(ClampIndex(int64_t(f) + 1, width)) * bpp;
      Backward[size_t(x)] = ptrdiff_t(b) * bpp;
      BackwardNext[size_t(x)] = ptrdiff_t(ClampIndex(int64_t(b) - 1, width)) * bpp;
    }
  }
};

// Runs the frame with combine(fPlus, bMinus, bPlus, fMinus) -> Q (0..255) per channel:
// the forward (F) and backward (B) samples of the rows y + iy (plus) and y - iy (minus).
template <class Combine>
bool RunEmbossFrame(CImage& img, const std::string& caption, int32_t angle, int32_t radius, Combine combine) {
  const EmbossOffset o = EmbossOffsetOf(angle, radius);
  const int32_t f = o.F, g = 1024 - o.F, h = img.Height();
  const int32_t bpp = std::max(FilterBytesPerPixel(img), 1);
  const SampleColumns cols(img.Width(), o.Ix, bpp);
  const int32_t channels = std::min(bpp, 3);
  return RunEdgeFrame(img, caption, EdgeBorder{}, EdgeWalk::Rects,
                      [&](const PaddedCopy& copy, int32_t y, int32_t x0, int32_t n, uint8_t* out) {
                        const uint8_t* plus = copy.At(0, ClampIndex(int64_t(y) + o.Iy, h));
                        const uint8_t* minus = copy.At(0, ClampIndex(int64_t(y) - o.Iy, h));
                        for (int32_t i = 0; i < n; ++i) {
                          const size_t x = size_t(x0 + i);
                          const ptrdiff_t fc = cols.Forward[x], fn = cols.ForwardNext[x];
                          const ptrdiff_t bc = cols.Backward[x], bn = cols.BackwardNext[x];
                          for (int32_t c = 0; c < channels; ++c) {
                            const int32_t fPlus = (g * plus[fc + c] + f * plus[fn + c]) >> 10;
                            const int32_t bMinus = (g * minus[bc + c] + f * minus[bn + c]) >> 10;
                            const int32_t bPlus = (g * plus[bc + c] + f * plus[bn + c]) >> 10;
                            const int32_t fMinus = (g * minus[fc + c] + f * minus[fn + c]) >> 10;
                            out[ptrdiff_t(i) * bpp + c] = uint8_t(combine(fPlus, bMinus, bPlus, fMinus));
                          }
                        }
                      });
}

}  // namespace

bool CImage::Emboss(int32_t angle, int32_t radius, int32_t amount) {
  // The difference of two samples, scaled and centred on mid-grey, through a table.
  int32_t table[511];
  for (int32_t d = -255; d <= 255; ++d)
    table[d + 255] = int32_t(std::clamp<int64_t>(int64_t(d) * amount / 100 + 127, 0, 255));
  return RunEmbossFrame(*this, "雕刻", angle, radius,
                        [&table](int32_t fPlus, int32_t bMinus, int32_t, int32_t) { return table[fPlus - bMinus + 255]; });
}

bool CImage::Relief(int32_t angle, int32_t radius) {
  return RunEmbossFrame(*this, "浮雕", angle, radius, [](int32_t fPlus, int32_t bMinus, int32_t bPlus, int32_t fMinus) {
    return int32_t(ClampToByte(fPlus + bMinus + bPlus - 2 * fMinus));
  });
}
