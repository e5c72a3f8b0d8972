// Emboss and relief: each channel compares samples taken at an offset along a direction,
// read from a copy of the pixels with every position clamped to the image. A sample
// blends two neighbouring columns with 10-bit weights.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/pixel_math.h"
#include "filters/edge_frame.h"
#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "filters/stylize/edge_lanes.h"
#include "filters/stylize/emboss_offset.h"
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

// The columns whose four sample columns all lie inside the image without clamping:
// there every sample sits at a fixed byte offset from its column.
struct PlainColumns {
  int32_t First = 0, End = 0;  // [First, End), empty when First >= End
  PlainColumns(int32_t width, int64_t ix) {
    First = int32_t(std::clamp<int64_t>(std::max(-ix, ix + 1), 0, width));
    End = int32_t(std::clamp<int64_t>(std::min(int64_t(width) - 1 - ix, int64_t(width) + ix), 0, width));
  }
};

// The weighted sample (g x at[0] + f x at[bpp]) >> 10 of one byte.
inline int32_t Sample(const uint8_t* at, ptrdiff_t bpp, int32_t g, int32_t f) { return (g * at[0] + f * at[bpp]) >> 10; }

using edgelanes::SampleOffsets;

int32_t ReliefOf(int32_t fPlus, int32_t bMinus, int32_t bPlus, int32_t fMinus) {
  return int32_t(ClampToByte(fPlus + bMinus + bPlus - 2 * fMinus));
}

// The bytes of the columns that need no clamp: combine(fPlus, bMinus, bPlus, fMinus)
// of each byte's samples.
template <class Combine>
void CombineColumns(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp, int32_t g,
                    int32_t f, int32_t j, int32_t bytes, uint8_t* out, Combine combine) {
  for (; j < bytes; ++j) {
    const uint8_t* pj = plus + j;
    const uint8_t* mj = minus + j;
    out[j] = uint8_t(combine(Sample(pj + o.Forward, bpp, g, f), Sample(mj + o.Backward, bpp, f, g),
                             Sample(pj + o.Backward, bpp, f, g), Sample(mj + o.Forward, bpp, g, f)));
  }
}

// Runs the frame with combine(fPlus, bMinus, bPlus, fMinus) -> Q (0..255) per channel:
// the forward (F) and backward (B) samples of the rows y + iy (plus) and y - iy (minus).
// row(plus, minus, offsets, bpp, g, f, bytes, out) does the bytes of the columns that
// need no clamp, as CombineColumns does.
template <class Combine, class Row>
bool RunEmbossFrame(CImage& img, const std::string& caption, int32_t angle, int32_t radius, Combine combine,
                    Row row) {
  const EmbossOffset o = EmbossOffsetOf(angle, radius);
  const int32_t f = o.F, g = 1024 - o.F, h = img.Height();
  const int32_t bpp = std::max(FilterBytesPerPixel(img), 1);
  const SampleColumns cols(img.Width(), o.Ix, bpp);
  const PlainColumns plain(img.Width(), o.Ix);
  const int32_t channels = std::min(bpp, 3);
  const SampleOffsets offsets{ptrdiff_t(o.Ix) * bpp, -ptrdiff_t(o.Ix + 1) * bpp};
  return RunEdgeFrame(img, caption, EdgeBorder{}, EdgeWalk::Rects,
                      [&](const PaddedCopy& copy, int32_t y, int32_t x0, int32_t n, uint8_t* out) {
                        const uint8_t* plus = copy.At(0, ClampIndex(int64_t(y) + o.Iy, h));
                        const uint8_t* minus = copy.At(0, ClampIndex(int64_t(y) - o.Iy, h));
                        auto pixel = [&](int32_t i) {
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
                        };
                        // Left of the plain columns, the plain ones byte by byte (bytes past
                        // the colour channels are worked too and ignored), then the rest.
                        const int32_t from = std::clamp(plain.First - x0, 0, n);
                        const int32_t to = std::clamp(plain.End - x0, from, n);
                        int32_t i = 0;
                        for (; i < from; ++i) pixel(i);
                        if (to > from) {
                          const ptrdiff_t at = ptrdiff_t(x0 + from) * bpp;
                          const int32_t bytes = (to - from) * bpp;
                          row(plus + at, minus + at, offsets, bpp, g, f, bytes, out + ptrdiff_t(from) * bpp);
                          i = to;
                        }
                        for (; i < n; ++i) pixel(i);
                      });
}

}  // namespace

edgelanes::EmbossScale::EmbossScale(int32_t amount) : Amount(amount) {
  for (int32_t d = -255; d <= 255; ++d)
    Table[d + 255] = int32_t(std::clamp<int64_t>(int64_t(d) * amount / 100 + 127, 0, 255));
}

void edgelanes::EmbossRow(const EdgeForms& forms, const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o,
                          int32_t bpp, int32_t g, int32_t f, int32_t bytes, uint8_t* out, const EmbossScale& scale) {
  int32_t j = 0;
  if (scale.Amount >= -INT32_MAX / 255 && scale.Amount <= INT32_MAX / 255)
    j = forms.Emboss(plus, minus, o, bpp, g, f, bytes, out, scale.Amount);
  CombineColumns(plus, minus, o, bpp, g, f, j, bytes, out, [&scale](int32_t fPlus, int32_t bMinus, int32_t, int32_t) {
    return scale.Table[fPlus - bMinus + 255];
  });
}

void edgelanes::ReliefRow(const EdgeForms& forms, const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o,
                          int32_t bpp, int32_t g, int32_t f, int32_t bytes, uint8_t* out) {
  const int32_t j = forms.Relief(plus, minus, o, bpp, g, f, bytes, out);
  CombineColumns(plus, minus, o, bpp, g, f, j, bytes, out, ReliefOf);
}

bool CImage::Emboss(int32_t angle, int32_t radius, int32_t amount) {
  const edgelanes::EmbossScale scale(amount);
  const edgelanes::EdgeForms forms = edgelanes::EdgeFormsAt(Simd::Active());
  return RunEmbossFrame(
      *this, FilterCaption("Emboss", CaptionAt::Operation), angle, radius,
      [&scale](int32_t fPlus, int32_t bMinus, int32_t, int32_t) { return scale.Table[fPlus - bMinus + 255]; },
      [&](const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp, int32_t g, int32_t f,
          int32_t bytes, uint8_t* out) { edgelanes::EmbossRow(forms, plus, minus, o, bpp, g, f, bytes, out, scale); });
}

bool CImage::Relief(int32_t angle, int32_t radius) {
  const edgelanes::EdgeForms forms = edgelanes::EdgeFormsAt(Simd::Active());
  constexpr const char* kCaption = FilterCaption("Relief", CaptionAt::Operation);
  return RunEmbossFrame(*this, kCaption, angle, radius, ReliefOf,
                        [&forms](const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp,
                                 int32_t g, int32_t f, int32_t bytes, uint8_t* out) {
                          edgelanes::ReliefRow(forms, plus, minus, o, bpp, g, f, bytes, out);
                        });
}
