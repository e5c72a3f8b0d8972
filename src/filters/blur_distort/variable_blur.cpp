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

#include "filters/blur_distort/blur_lanes.h"
#include "filters/blur_distort/map_picture.h"
#include "filters/blur_distort/window_sums.h"
#include "filters/filter_frame.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"

namespace {

constexpr const char* kCaption = "变径模糊";

using WindowSums::FloorDivider;

// The radius of each grey level for a percentage, and the divider of its window. A
// negative percentage (only a damaged store can give one) blurs nothing.
struct Radii {
  std::array<int64_t, 256> R{};
  std::vector<FloorDivider> Divide;
  explicit Radii(int32_t percent) {
    for (int32_t g = 0; g < 256; ++g) {
      R[size_t(g)] = std::max<int64_t>(0, int64_t(g) * percent / 100);
      Divide.emplace_back(2 * R[size_t(g)] + 1);
    }
  }
};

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

bool UseLanes(const CImage& img, int32_t bpp, const Radii& a, const Radii& b) {
  return Simd::At(Simd::kAvx2) && bpp >= 3 && a.R[255] <= kLaneRadius && b.R[255] <= kLaneRadius &&
         int64_t(std::max(img.Width(), img.Height())) * 255 < (int64_t(1) << 31) - 1;
}

// One window of a line: its ends a .. b cut to the line and the positions beyond each
// end, which repeat the edge sample.
struct Cut {
  int64_t A, B, Below, Above;
};
inline Cut CutWindow(int64_t o, int64_t r, int64_t n) {
  const int64_t lo = o - r, hi = o + r, a = std::max<int64_t>(lo, 0), b = std::min<int64_t>(hi, n - 1);
  return {a, b, a - lo, hi - b};
}

#if defined(__x86_64__)
// The bytes of one pixel's window means from prefix sums: `hi` and `lo` point at the sums
// after and before the window (four lanes, the fourth of 3-byte pixels spare), `first`
// and `last` are the edge pixels.
TL_LANES256 inline void LaneMean(const int32_t* hi, const int32_t* lo, __m128i first, __m128i last, const Cut& cut,
                                 float inverse, int32_t bpp, uint8_t* out) {
  __m128i s = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hi)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo)));
  s = _mm_add_epi32(s, _mm_mullo_epi32(first, _mm_set1_epi32(int32_t(cut.Below))));
  s = _mm_add_epi32(s, _mm_mullo_epi32(last, _mm_set1_epi32(int32_t(cut.Above))));
  const __m128 mean = _mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(s), _mm_set1_ps(0.5f)), _mm_set1_ps(inverse));
  const __m128i q = _mm_cvttps_epi32(mean);
  const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(q, q), q));
  std::memcpy(out, &bytes, size_t(bpp));
}
TL_LANES256 inline __m128i LaneLoad(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
TL_LANES256 inline __m128i LaneDifference(const int32_t* a, const int32_t* b) {
  return _mm_sub_epi32(LaneLoad(a), LaneLoad(b));
}
#endif

// The float inverses of the windows of each level, for the lanes.
struct Inverses {
  std::array<float, 256> Of{};
  explicit Inverses(const Radii& radii) {
    for (size_t g = 0; g < 256; ++g) Of[g] = float(1.0 / double(2 * radii.R[g] + 1));
  }
};

#if defined(__x86_64__)
// Row y of a strip of the vertical pass in lanes: sums[i * lanesPerRow + k] holds byte k
// of the strip's rows 0 .. i - 1.
TL_LANES256 void VerticalLanes(const int32_t* sums, int64_t lanesPerRow, const uint8_t* g, const MapPicture& map,
                               int32_t c0, int32_t columns, int32_t y, int32_t h, int32_t bpp, const Radii& radii,
                               const Inverses& inverse, uint8_t* dst) {
  const int32_t* bottomSums = sums + int64_t(h) * lanesPerRow;
  for (int32_t x = 0; x < columns; ++x, dst += bpp) {
    const uint8_t level = g[map.Column(c0 + x)];
    const Cut cut = CutWindow(y, radii.R[level], h);
    const int32_t i = x * bpp;
    // The edge pixels from the sums: row 0 and row h - 1.
    const __m128i first = LaneLoad(sums + lanesPerRow + i);
    const __m128i last = LaneDifference(bottomSums + i, bottomSums - lanesPerRow + i);
    LaneMean(sums + (cut.B + 1) * lanesPerRow + i, sums + cut.A * lanesPerRow + i, first, last, cut, inverse.Of[level],
             bpp, dst);
  }
}

// The means of row pixels x0 .. x1 from the row's prefix sums (w + 1 pixels of bpp, one
// spare lane after them) into out.
TL_LANES256 void HorizontalLanes(const int32_t* sums, const uint8_t* g, const MapPicture& map, int32_t x0, int32_t x1,
                                 int32_t w, int32_t bpp, const Radii& radii, const Inverses& inverse, uint8_t* out) {
  const __m128i first = LaneLoad(sums + bpp);
  const __m128i last = LaneDifference(sums + int64_t(w) * bpp, sums + int64_t(w - 1) * bpp);
  for (int32_t x = x0; x <= x1; ++x, out += bpp) {
    const uint8_t level = g[map.Column(x)];
    const Cut cut = CutWindow(x, radii.R[level], w);
    LaneMean(sums + (cut.B + 1) * bpp, sums + cut.A * bpp, first, last, cut, inverse.Of[level], bpp, out);
  }
}
#endif

// The vertical pass into `out` (laid out like the image), in strips of columns.
template <class Acc>
void VerticalPass(const CImage& img, const MapPicture& map, const Radii& radii, int32_t bpp, bool lanes, uint8_t* out) {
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
#if defined(__x86_64__)
      if constexpr (sizeof(Acc) == 4) {
        if (lanes) {
          VerticalLanes(sums.data(), lanesPerRow, g, map, c0, columns, y, h, bpp, radii, inverse, dst);
          continue;
        }
      }
#endif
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
void HorizontalPass(CImage& img, const MapPicture& map, const Radii& radii, int32_t bpp, bool lanes,
                    const uint8_t* buffer) {
  const int32_t w = img.Width();
  const Inverses inverse(radii);
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    const uint8_t* row = buffer + int64_t(y) * img.Stride();
    thread_local std::vector<uint8_t> result;
    result.resize(size_t(x1 - x0 + 1) * size_t(bpp) + 4);
    uint8_t* dst = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
#if defined(__x86_64__)
    if (lanes) {
      thread_local std::vector<int32_t> sums;
      sums.resize(size_t(w + 1) * size_t(bpp) + 1);
      for (int32_t k = 0; k < bpp; ++k) sums[size_t(k)] = 0;
      for (int64_t i = 0; i < int64_t(w) * bpp; ++i) sums[size_t(i + bpp)] = sums[size_t(i)] + row[i];
      sums.back() = 0;
      HorizontalLanes(sums.data(), map.Row(y), map, x0, x1, w, bpp, radii, inverse, result.data());
      BlendRowByMask(dst, result.data(), mask, x1 - x0 + 1, bpp, bpp);
      return;
    }
#endif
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

bool CImage::VariableBlur(CImage& mask, int32_t radiusX, int32_t radiusY, bool stretch) {
  CImage& img = *this;
  RunFilter(img, kCaption, [&] {
    mask.ChangeToGrayMode(0);
    const MapPicture map(mask, img.Width(), img.Height(), 8, stretch);
    const int32_t bpp = FilterBytesPerPixel(img);
    if (bpp == 0) return false;
    ScratchBytes buffer(size_t(int64_t(img.Stride()) * img.Height()));  // pages that stay mapped from run to run
    const Radii vertical(radiusY), horizontal(radiusX);
    const bool lanes = UseLanes(img, bpp, vertical, horizontal);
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
