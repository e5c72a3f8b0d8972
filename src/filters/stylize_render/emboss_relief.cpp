// Emboss and relief: each channel compares samples taken at an offset along a direction,
// read from a copy of the pixels with every position clamped to the image. A sample
// blends two neighbouring columns with 10-bit weights.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/pixel_math.h"
#include "filters/analysis/edge_frame.h"
#include "filters/filter_frame.h"
#include "filters/stylize_render/emboss_offset.h"
#include "filters/wide_lanes.h"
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

#ifdef TL_HAVE_LANES
// The same for sixteen bytes from at on, as 16-bit lanes; `weights` holds g and f in
// alternate 16-bit lanes.
TL_LANES256 inline __m256i SampleSixteen(const uint8_t* at, ptrdiff_t bpp, __m256i weights) {
  const __m256i a = WidenSixteen(at), c = WidenSixteen(at + bpp);
  const __m256i low = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, c), weights), 10);
  const __m256i high = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, c), weights), 10);
  return _mm256_packs_epi32(low, high);
}
#endif

// Byte offsets of the four samples of a plain column from the column's own byte.
struct SampleOffsets {
  ptrdiff_t Forward = 0, Backward = 0;  // the backward sample blends toward the previous column
};

// Runs the frame with combine(fPlus, bMinus, bPlus, fMinus) -> Q (0..255) per channel:
// the forward (F) and backward (B) samples of the rows y + iy (plus) and y - iy (minus).
// lanes(plus, minus, offsets, bpp, g, f, bytes, out) does the plain columns' bytes of a
// row in the wide lanes and returns how many it did.
template <class Combine, class Lanes>
bool RunEmbossFrame(CImage& img, const std::string& caption, int32_t angle, int32_t radius, Combine combine,
                    Lanes lanes) {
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
                          uint8_t* o8 = out + ptrdiff_t(from) * bpp;
                          int32_t j = lanes(plus + at, minus + at, offsets, bpp, g, f, bytes, o8);
                          for (; j < bytes; ++j) {
                            const uint8_t* pj = plus + at + j;
                            const uint8_t* mj = minus + at + j;
                            o8[j] = uint8_t(combine(Sample(pj + offsets.Forward, bpp, g, f),
                                                    Sample(mj + offsets.Backward, bpp, f, g),
                                                    Sample(pj + offsets.Backward, bpp, f, g),
                                                    Sample(mj + offsets.Forward, bpp, g, f)));
                          }
                          i = to;
                        }
                        for (; i < n; ++i) pixel(i);
                      });
}

// The wide-lane parts of the two operations, 32 bytes a step over the plain columns.
#ifdef TL_HAVE_LANES
// Two sample weights in alternate 16-bit lanes.
TL_LANES256 inline __m256i WeightPairs(int32_t first, int32_t second) {
  return _mm256_set1_epi32(int32_t(uint32_t(uint16_t(first)) | uint32_t(second) << 16));
}

// d x amount / 100 + 127, the division truncating, for eight 32-bit lanes whose
// products fit 32 bits: the quotient of the magnitude by a multiply and a shift that
// are exact for every 32-bit numerator, then the sign put back.
TL_LANES256 inline __m256i ScaleEight(__m256i d, __m256i amount) {
  const __m256i n = _mm256_mullo_epi32(d, amount), a = _mm256_abs_epi32(n);
  const __m256i magic = _mm256_set1_epi32(int32_t(0x51EB851Fu));
  const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(a, magic), 37);
  const __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), magic), 37);
  const __m256i q = _mm256_or_si256(even, _mm256_slli_epi64(odd, 32));
  return _mm256_add_epi32(_mm256_sign_epi32(q, n), _mm256_set1_epi32(127));
}

// Sixteen emboss bytes as 16-bit lanes, before the clamp.
TL_LANES256 inline __m256i EmbossSixteen(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o,
                                         int32_t bpp, __m256i forward, __m256i backward, __m256i amount) {
  const __m256i d =
      _mm256_sub_epi16(SampleSixteen(plus + o.Forward, bpp, forward), SampleSixteen(minus + o.Backward, bpp, backward));
  const __m256i low = ScaleEight(_mm256_cvtepi16_epi32(_mm256_castsi256_si128(d)), amount);
  const __m256i high = ScaleEight(_mm256_cvtepi16_epi32(_mm256_extracti128_si256(d, 1)), amount);
  // Saturating to 16 bits keeps every value's side of 0..255; the permute restores the order.
  return _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
}

// Only for amounts whose products with a difference of 255 fit 32 bits.
TL_LANES256 int32_t EmbossLanes(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp,
                                int32_t g, int32_t f, int32_t bytes, uint8_t* out, int32_t amount) {
  const __m256i forward = WeightPairs(g, f), backward = WeightPairs(f, g), scale = _mm256_set1_epi32(amount);
  int32_t j = 0;
  // The pack's saturation is the clamp to 0..255.
  for (; j + 32 <= bytes; j += 32)
    StoreThirtyTwo(out + j, EmbossSixteen(plus + j, minus + j, o, bpp, forward, backward, scale),
                   EmbossSixteen(plus + j + 16, minus + j + 16, o, bpp, forward, backward, scale));
  return j;
}

// Sixteen relief bytes as 16-bit lanes, before the clamp.
TL_LANES256 inline __m256i ReliefSixteen(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o,
                                         int32_t bpp, __m256i forward, __m256i backward) {
  const __m256i fPlus = SampleSixteen(plus + o.Forward, bpp, forward);
  const __m256i bMinus = SampleSixteen(minus + o.Backward, bpp, backward);
  const __m256i bPlus = SampleSixteen(plus + o.Backward, bpp, backward);
  const __m256i fMinus = SampleSixteen(minus + o.Forward, bpp, forward);
  return _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(fPlus, bMinus), bPlus), _mm256_slli_epi16(fMinus, 1));
}

TL_LANES256 int32_t ReliefLanes(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp,
                                int32_t g, int32_t f, int32_t bytes, uint8_t* out) {
  const __m256i forward = WeightPairs(g, f), backward = WeightPairs(f, g);
  int32_t j = 0;
  // The pack's saturation is the clamp to 0..255.
  for (; j + 32 <= bytes; j += 32)
    StoreThirtyTwo(out + j, ReliefSixteen(plus + j, minus + j, o, bpp, forward, backward),
                   ReliefSixteen(plus + j + 16, minus + j + 16, o, bpp, forward, backward));
  return j;
}
#endif

}  // namespace

bool CImage::Emboss(int32_t angle, int32_t radius, int32_t amount) {
  // The difference of two samples, scaled and centred on mid-grey, through a table.
  int32_t table[511];
  for (int32_t d = -255; d <= 255; ++d)
    table[d + 255] = int32_t(std::clamp<int64_t>(int64_t(d) * amount / 100 + 127, 0, 255));
  return RunEmbossFrame(
      *this, "雕刻", angle, radius,
      [&table](int32_t fPlus, int32_t bMinus, int32_t, int32_t) { return table[fPlus - bMinus + 255]; },
      [amount](const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp, int32_t g, int32_t f,
               int32_t bytes, uint8_t* out) {
#ifdef TL_HAVE_LANES
        if (Simd::At(Simd::kAvx2) && amount >= -INT32_MAX / 255 && amount <= INT32_MAX / 255)
          return EmbossLanes(plus, minus, o, bpp, g, f, bytes, out, amount);
#endif
        return 0;
      });
}

bool CImage::Relief(int32_t angle, int32_t radius) {
  return RunEmbossFrame(
      *this, "浮雕", angle, radius,
      [](int32_t fPlus, int32_t bMinus, int32_t bPlus, int32_t fMinus) {
        return int32_t(ClampToByte(fPlus + bMinus + bPlus - 2 * fMinus));
      },
      [](const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp, int32_t g, int32_t f,
         int32_t bytes, uint8_t* out) {
#ifdef TL_HAVE_LANES
        if (Simd::At(Simd::kAvx2)) return ReliefLanes(plus, minus, o, bpp, g, f, bytes, out);
#endif
        return 0;
      });
}
