// Maximum and minimum filters: each channel becomes the largest or smallest value of the
// (2 rx + 1) x (2 ry + 1) window around it, clipped to the image. The window is
// separable: first down the columns (blocks of the window's height, each with its
// running extremes from the top and from the bottom, so that any window is the meeting
// of two of them), then along each row by doubling spans. Both passes work on whole rows
// of bytes, every channel at once.
#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"

namespace {

template <bool kLargest>
inline uint8_t Pick(uint8_t a, uint8_t b) {
  return kLargest ? std::max(a, b) : std::min(a, b);
}

template <bool kLargest>
void PickRows(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b, int64_t n) {
  for (int64_t i = 0; i < n; ++i) out[i] = Pick<kLargest>(a[i], b[i]);
}

// Bytes of a strip of columns that the column pass walks down at once: the two block
// buffers of a strip stay in the cache.
constexpr int64_t kStripBufferBytes = int64_t(256) << 10;

// The extremes over rows max(y - ry, 0) .. min(y + ry, h - 1) of the bytes [l0, l1) of
// every row y of yA .. yB, into out (row y at out + (y - yA) * outStride).
template <bool kLargest>
void ColumnExtremes(const CImage& img, int32_t ry, int32_t yA, int32_t yB, int64_t l0, int64_t l1, uint8_t* out,
                    int64_t outStride) {
  const int32_t h = img.Height();
  const int64_t k = 2 * int64_t(ry) + 1;
  const int32_t in0 = int32_t(std::max<int64_t>(int64_t(yA) - ry, 0));
  const int32_t in1 = int32_t(std::min<int64_t>(int64_t(yB) + ry, h - 1)), n = in1 - in0 + 1;
  const int64_t stride = img.Stride();
  const int64_t strip = std::max<int64_t>(64, kStripBufferBytes / (2 * int64_t(n)) / 64 * 64);
  thread_local std::vector<uint8_t> fromTop, fromBottom;
  for (int64_t s0 = l0; s0 < l1; s0 += strip) {
    const int64_t lanes = std::min(strip, l1 - s0);
    fromTop.resize(size_t(n) * size_t(lanes));
    fromBottom.resize(size_t(n) * size_t(lanes));
    auto row = [&](int64_t y) { return img.Pointer() + int64_t(y) * stride + s0; };
    auto top = [&](int64_t j) { return fromTop.data() + int64_t(j) * lanes; };
    auto bottom = [&](int64_t j) { return fromBottom.data() + int64_t(j) * lanes; };
    // Blocks of k rows from in0; the last ends at in1.
    for (int64_t b0 = 0; b0 < n; b0 += k) {
      const int32_t b1 = int32_t(std::min<int64_t>(b0 + k, n) - 1);
      std::memcpy(top(b0), row(in0 + b0), size_t(lanes));
      for (int32_t j = int32_t(b0) + 1; j <= b1; ++j) PickRows<kLargest>(top(j), top(j - 1), row(in0 + j), lanes);
      std::memcpy(bottom(b1), row(in0 + b1), size_t(lanes));
      for (int32_t j = b1 - 1; j >= int32_t(b0); --j) PickRows<kLargest>(bottom(j), bottom(j + 1), row(in0 + j), lanes);
    }
    for (int32_t y = yA; y <= yB; ++y) {
      const int64_t lo = std::max<int64_t>(int64_t(y) - ry, 0) - in0;
      const int64_t hi = std::min<int64_t>(int64_t(y) + ry, h - 1) - in0;
      uint8_t* dst = out + int64_t(y - yA) * outStride + (s0 - l0);
      if (lo / k != hi / k) PickRows<kLargest>(dst, bottom(lo), top(hi), lanes);
      else if (lo % k == 0) std::memcpy(dst, top(hi), size_t(lanes));  // from a block's start
      else std::memcpy(dst, bottom(lo), size_t(lanes));                // to the last row
    }
  }
}

// The extremes over pixels x - rx .. x + rx of one padded row: span[e] is pixel e - rx of
// the box row (bpp bytes each, neutral beyond the image), `pixels` the box's width; span
// and spare (as long) are overwritten. Pixel i of the result goes to out.
template <bool kLargest>
void RowExtremes(uint8_t* span, uint8_t* spare, int32_t pixels, int32_t rx, int32_t bpp, uint8_t* out) {
  const int64_t k = 2 * int64_t(rx) + 1, total = (int64_t(pixels) + 2 * int64_t(rx)) * bpp;
  // After the step to width s every pixel holds the extreme of the s pixels from it
  // (those near the end, whose run would leave the row, are never read again).
  int64_t width = 1;
  while (width * 2 <= k) {
    const int64_t shift = width * bpp;
    PickRows<kLargest>(spare, span, span + shift, total - shift);
    std::swap(span, spare);
    width *= 2;
  }
  PickRows<kLargest>(out, span, span + (k - width) * bpp, int64_t(pixels) * bpp);
}

template <bool kLargest>
void ExtremeBox(CImage& img, int32_t bpp, const platform::Rect& box, int32_t rx, int32_t ry) {
  const int32_t w = img.Width(), h = img.Height(), channels = std::min(bpp, 3);
  // A window past the image on both sides covers it whole.
  rx = std::min(rx, w);
  ry = std::min(ry, h);
  const int32_t c0 = int32_t(std::max<int64_t>(int64_t(box.Left) - rx, 0));
  const int32_t c1 = int32_t(std::min<int64_t>(int64_t(box.Right) + rx, w - 1));
  const int32_t pixels = box.Right - box.Left + 1, rows = box.Bottom - box.Top + 1;
  const int64_t lanes = int64_t(c1 - c0 + 1) * bpp;
  ScratchBytes columns(size_t(rows) * size_t(lanes));
  const int64_t minRows = 4 * (2 * int64_t(ry) + 1);
  // Down the columns first for every row of the box, while the image is as it was.
  ForEachWorkBoxBand(img, box, lanes, minRows,
                     [&](int32_t first, int32_t end, const std::vector<SelectedRow>&, const MaskReader&) {
                       ColumnExtremes<kLargest>(img, ry, box.Top + first, box.Top + end - 1, int64_t(c0) * bpp,
                                                int64_t(c1 + 1) * bpp, columns.data() + int64_t(first) * lanes,
                                                lanes);
                     });
  const uint8_t neutral = kLargest ? 0 : 255;
  const int64_t lead = (int64_t(c0) - (int64_t(box.Left) - rx)) * bpp;  // neutral bytes before column c0
  ForEachWorkBoxBand(img, box, lanes, 1,
                     [&](int32_t first, int32_t end, const std::vector<SelectedRow>& boxRows, const MaskReader& mask) {
                       const size_t spanBytes = size_t(pixels + 2 * int64_t(rx)) * size_t(bpp);
                       std::vector<uint8_t> span(spanBytes), spare(spanBytes), out(size_t(pixels) * size_t(bpp));
                       auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* m) {
                         std::fill(span.begin(), span.end(), neutral);
                         std::memcpy(span.data() + lead, columns.data() + int64_t(y - box.Top) * lanes,
                                     size_t(lanes));
                         RowExtremes<kLargest>(span.data(), spare.data(), pixels, rx, bpp, out.data());
                         BlendRowByMask(img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp,
                                        out.data() + int64_t(x0 - box.Left) * bpp, m, x1 - x0 + 1, bpp, channels);
                       };
                       RunSelectedRows(mask, boxRows.data(), first, end, row);
                     });
}

bool ExtremeFilter(CImage& img, const char* caption, bool largest, int32_t rx, int32_t ry) {
  return RunPixelFilter(img, caption, [] {}, [&](int32_t bpp, const platform::Rect& box) {
    if (largest) ExtremeBox<true>(img, bpp, box, rx, ry);
    else ExtremeBox<false>(img, bpp, box, rx, ry);
  });
}

}  // namespace

bool CImage::MaxFilters(int32_t radiusX, int32_t radiusY) {
  constexpr const char* kCaption = FilterCaption("MaxFilter", CaptionAt::Operation);
  return ExtremeFilter(*this, kCaption, true, Clamp(radiusX, 1, 100), Clamp(radiusY, 1, 100));
}

bool CImage::MinFilters(int32_t radiusX, int32_t radiusY) {
  constexpr const char* kCaption = FilterCaption("MinFilter", CaptionAt::Operation);
  return ExtremeFilter(*this, kCaption, false, std::max(radiusX, 0), std::max(radiusY, 0));
}
