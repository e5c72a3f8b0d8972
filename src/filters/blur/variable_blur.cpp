// Variable blur: a box blur whose radius changes from pixel to pixel. The radius map (a
// second picture, turned grey in place and stretched or repeated to the image's size)
// gives each pixel a grey level g; the vertical radius is g x RadiusY / 100 and the
// horizontal g x RadiusX / 100, whole pixels. A vertical pass over the whole image
// averages each column's window into a buffer; a horizontal pass over the selected
// rectangles averages each row's window of the buffer and blends the mean in by the
// mask. Windows reaching past an edge repeat the edge pixel, each mean is truncated, and
// every channel (alpha too) is a plain mean.
//
// Both passes read prefix sums, the part of a window beyond an edge adding the edge
// value times its count, so a pixel costs the same at any radius. Columns go in strips
// whose width the image's height sets and rows in fixed bands, so the bytes do not
// depend on the threads.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/map_picture.h"
#include "filters/blur/variable_blur_lanes.h"
#include "filters/window_sums.h"
#include "filters/filter_frame.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"

namespace {

constexpr const char* kCaption = FilterCaption("VariableBlur", CaptionAt::Operation);

using WindowSums::FloorDivider;
using namespace variableblur;

// One pixel's mean over a window of radius r around position o of a line of n samples,
// byte k of `bpp`: the prefix sums `sums` (sums[i * step + k] = samples 0 .. i - 1, the
// first and last samples `first` and `last`).
template <class Acc>
inline uint8_t WindowMean(const Acc* sums, int64_t step, int64_t o, int64_t r, int64_t n, int32_t first,
                          int32_t last, const FloorDivider& divide) {
  const int64_t lo = o - r, hi = o + r;
  const int64_t a = std::max<int64_t>(lo, 0), b = std::min<int64_t>(hi, n - 1);
  const int64_t sum = int64_t(sums[(b + 1) * step] - sums[a * step]) + int64_t(first) * (a - lo) +
                      int64_t(last) * (hi - b);
  return uint8_t(divide(sum));
}

// Lanes for 3- and 4-byte pixels: the bytes of one pixel side by side, the mean of each
// as a float product with the window's inverse. Windows up to kLaneRadius keep every sum
// and quotient exact in single precision (a quotient lies at least 1 / (2n) from the
// next integer, far beyond the error), and the sums in 32 bits.
constexpr int64_t kLaneRadius = 4096;

// The lane forms where they serve the picture and the radii; none elsewhere.
VariableForms LaneFormsFor(const CImage& img, int32_t bpp, const Radii& a, const Radii& b) {
  if (bpp >= 3 && a.R[255] <= kLaneRadius && b.R[255] <= kLaneRadius &&
      int64_t(std::max(img.Width(), img.Height())) * 255 < (int64_t(1) << 31) - 1)
    return VariableFormsAt(Simd::Active());
  return {};
}

// The vertical pass into `out` (laid out like the image), in strips of columns.
template <class Acc>
void VerticalPass(const CImage& img, const MapPicture& map, const Radii& radii, int32_t bpp, const VariableForms& lanes,
                  uint8_t* out) {
  const int32_t w = img.Width(), h = img.Height();
  const int64_t stride = img.Stride();
  // A strip's sums stay near a quarter of a megabyte, up to 32 columns.
  const int32_t kStripColumns =
      int32_t(Clamp<int64_t>((int64_t(1) << 16) / ((int64_t(h) + 1) * bpp * int64_t(sizeof(Acc) / 4)), 1, 32));
  const int32_t strips = int32_t((int64_t(w) + kStripColumns - 1) / kStripColumns);
  const Inverses inverse(radii);
  ThreadPool::Run(strips, [&](int32_t strip) {
    const int32_t c0 = strip * kStripColumns, columns = std::min(kStripColumns, w - c0);
    const int32_t lanesPerRow = columns * bpp + 1;  // one spare for the lanes of the last pixel
    thread_local std::vector<Acc> sums;
    sums.assign(size_t(h + 1) * size_t(lanesPerRow), Acc(0));
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* row = img.Pointer() + y * stride + int64_t(c0) * bpp;
      const Acc* above = sums.data() + int64_t(y) * lanesPerRow;
      Acc* here = sums.data() + int64_t(y + 1) * lanesPerRow;
      for (int32_t i = 0; i < lanesPerRow - 1; ++i) here[i] = above[i] + row[i];
    }
    const uint8_t* top = img.Pointer() + int64_t(c0) * bpp;
    const uint8_t* bottom = top + int64_t(h - 1) * stride;
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* g = map.Row(y);
      const uint8_t* src = img.Pointer() + y * stride + int64_t(c0) * bpp;
      uint8_t* dst = out + y * stride + int64_t(c0) * bpp;
      if constexpr (sizeof(Acc) == 4) {
        if (lanes.VerticalRow) {
          lanes.VerticalRow(sums.data(), lanesPerRow, g, map, c0, columns, y, h, bpp, radii, inverse, dst);
          continue;
        }
      }
      for (int32_t x = 0; x < columns; ++x) {
        const uint8_t level = g[map.Column(c0 + x)];
        const int64_t r = radii.R[level];
        for (int32_t k = 0; k < bpp; ++k) {
          const int32_t i = x * bpp + k;
          dst[i] = r == 0 ? src[i]
                          : WindowMean(sums.data() + i, lanesPerRow, y, r, h, top[i], bottom[i], radii.Divide[level]);
        }
      }
    }
  });
}

// The horizontal pass over the selected rows, from the vertical pass's buffer.
void HorizontalPass(CImage& img, const MapPicture& map, const Radii& radii, int32_t bpp, const VariableForms& lanes,
                    const uint8_t* buffer) {
  const int32_t w = img.Width();
  const Inverses inverse(radii);
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    const uint8_t* row = buffer + int64_t(y) * img.Stride();
    thread_local std::vector<uint8_t> result;
    result.resize(size_t(x1 - x0 + 1) * size_t(bpp) + 4);
    uint8_t* dst = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
    if (lanes.HorizontalRow) {
      thread_local std::vector<int32_t> sums;
      sums.resize(size_t(w + 1) * size_t(bpp) + 1);
      for (int32_t k = 0; k < bpp; ++k) sums[size_t(k)] = 0;
      for (int64_t i = 0; i < int64_t(w) * bpp; ++i) sums[size_t(i + bpp)] = sums[size_t(i)] + row[i];
      sums.back() = 0;
      lanes.HorizontalRow(sums.data(), map.Row(y), map, x0, x1, w, bpp, radii, inverse, result.data());
      BlendRowByMask(dst, result.data(), mask, x1 - x0 + 1, bpp, bpp);
      return;
    }
    thread_local std::vector<int64_t> sums;
    sums.resize(size_t(w + 1) * size_t(bpp));
    for (int32_t k = 0; k < bpp; ++k) sums[size_t(k)] = 0;
    for (int64_t i = 0; i < int64_t(w) * bpp; ++i) sums[size_t(i + bpp)] = sums[size_t(i)] + row[i];
    const uint8_t* g = map.Row(y);
    const uint8_t* last = row + int64_t(w - 1) * bpp;
    uint8_t* out = result.data();
    for (int32_t x = x0; x <= x1; ++x, out += bpp) {
      const uint8_t level = g[map.Column(x)];
      const int64_t r = radii.R[level];
      for (int32_t k = 0; k < bpp; ++k)
        out[k] = r == 0 ? row[int64_t(x) * bpp + k]
                        : WindowMean(sums.data() + k, bpp, x, r, w, row[k], last[k], radii.Divide[level]);
    }
    BlendRowByMask(dst, result.data(), mask, x1 - x0 + 1, bpp, bpp);
  });
}

}  // namespace

VariableForms variableblur::VariableFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {VerticalRowWide, HorizontalRowWide};
#endif
  return {};
}

bool CImage::VariableBlur(CImage& mask, int32_t radiusX, int32_t radiusY, bool stretch) {
  CImage& img = *this;
  RunFilter(img, kCaption, [&] {
    mask.ChangeToGrayMode(0);
    const MapPicture map(mask, img.Width(), img.Height(), 8, stretch);
    const int32_t bpp = FilterBytesPerPixel(img);
    if (bpp == 0) return false;
    ScratchBytes buffer(size_t(int64_t(img.Stride()) * img.Height()));  // pages that stay mapped from run to run
    const Radii vertical(radiusY), horizontal(radiusX);
    const VariableForms lanes = LaneFormsFor(img, bpp, vertical, horizontal);
    // Column sums stay in 32 bits unless a column is taller than 255 of them can hold.
    if (int64_t(img.Height()) * 255 < (int64_t(1) << 31))
      VerticalPass<int32_t>(img, map, vertical, bpp, lanes, buffer.data());
    else
      VerticalPass<int64_t>(img, map, vertical, bpp, lanes, buffer.data());
    HorizontalPass(img, map, horizontal, bpp, lanes, buffer.data());
    return false;
  });
  return false;
}
