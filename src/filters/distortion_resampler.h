#pragma once
// The resampling the distortions share: every output pixel of the selected rectangles
// is read back through a source mapping from a bordered copy of the unchanged image,
// at one position or at four supersample positions round the pixel, with a bilinear
// sampler in 10-bit fixed point; the average of the samples is blended in by the mask.
// An operation supplies only its mapping.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/simd.h"
#include "filters/result_rows.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "filters/turn_steps.h"
#include "image/cimage.h"

namespace Distortion {

// The four supersample positions round a pixel, as offsets from it. They are centred
// on the pixel, so a mapping without displacement keeps the picture in place.
struct Offsets {
  double X[4], Y[4];
};
const Offsets& SupersampleOffsets();

// Up to nine source positions of one output pixel (four, or three by three); Count 0
// leaves the pixel as it was.
struct Taps {
  static constexpr int32_t kMax = 9;
  int32_t Count = 0;
  double X[kMax], Y[kMax];
};

// How a source position becomes a cell and a fraction: Centred rounds sx - 0.5 (the
// four-sample sampler), Floor rounds down (the one-sample distortions).
enum class Cells { Centred, Floor };

// How many pixels ahead the row loop asks for the cells it will read.
constexpr int32_t kPrefetchPixels = 16;

// The unchanged image with one replicated pixel round it: pixel (x, y) for -1 <= x <=
// Width and -1 <= y <= Height.
struct Source {
  SourceCopy Copy;
  int32_t W = 0, H = 0;
  explicit Source(const CImage& img) : Copy(SourceCopy::Replicated(img, 1)), W(img.Width()), H(img.Height()) {}

  // The source clamp, in floating point before any conversion to an integer (also for
  // positions no integer can hold, and NaN, which becomes 0).
  static double ClampTo(double s, int32_t size) {
    if (!(s >= 0)) return 0;
    if (s >= size) return size - 1;
    return s;
  }

  // Adds the bilinear value of each channel at (sx, sy) to acc.
  template <int kBpp, Cells kCells>
  void Add(double sx, double sy, int32_t* acc) const {
    sx = ClampTo(sx, W);
    sy = ClampTo(sy, H);
    // Clamped positions are small enough for the rounding without a library call.
    const int32_t ix = kCells == Cells::Centred ? int32_t(RoundHalfEvenSmall(sx - 0.5)) : int32_t(sx);
    const int32_t iy = kCells == Cells::Centred ? int32_t(RoundHalfEvenSmall(sy - 0.5)) : int32_t(sy);
    const int32_t fx = int32_t(RoundHalfEvenSmall((sx - ix) * 1024));
    const int32_t fy = int32_t(RoundHalfEvenSmall((sy - iy) * 1024));
    AddCell<kBpp>(ix, iy, fx, fy, acc);
  }

  // The bilinear value of cells (ix, iy) .. (ix + 1, iy + 1) with fractions fx, fy.
  template <int kBpp>
  void AddCell(int32_t ix, int32_t iy, int32_t fx, int32_t fy, int32_t* acc) const {
    const uint8_t* p00 = Copy.At(ix, iy);
    const uint8_t* p01 = p00 + Copy.Stride;
    for (int c = 0; c < kBpp; ++c) {
      const int32_t top = p00[c] * (1024 - fx) + p00[kBpp + c] * fx;
      const int32_t bottom = p01[c] * (1024 - fx) + p01[kBpp + c] * fx;
      acc[c] += (top * (1024 - fy) + bottom * fy) >> 20;
    }
  }

#ifdef TL_HAVE_LANES
  // The average of the four samples of each of n pixels, from CellsOf's cells, into out
  // (distortion_resampler_lanes.cpp): the sums of AddCell, divided as ResampleMappedRows
  // divides them.
  template <int kBpp>
  TL_LANES256 void SampleRow(const int32_t* cells, int32_t n, uint8_t* out) const;

  // The clamp, cells and fractions of Add for the four positions of each of n pixels:
  // cells[16 i + k] is ix, then iy, fx and fy at 16 i + 4 + k, 8 + k and 12 + k.
  TL_LANES256 void CellsOf(const double* sx, const double* sy, int32_t n, int32_t* cells) const;
#endif
};

// The forms of the sampler of rows mapped whole: Sample averages the four samples of
// each of n pixels at sx[4 i + k], sy[4 i + k] into out, kBpp bytes a pixel.
template <int kBpp>
struct MappedRowForms {
  void (*Sample)(const Source& src, const double* sx, const double* sy, int32_t n, uint8_t* out);
};

// The plain form, sample by sample through Add.
template <int kBpp>
void SampleMappedRow(const Source& src, const double* sx, const double* sy, int32_t n, uint8_t* out) {
  for (int32_t i = 0; i < n; ++i, out += kBpp, sx += 4, sy += 4) {
    int32_t acc[kBpp] = {};
    for (int32_t k = 0; k < 4; ++k) src.Add<kBpp, Cells::Centred>(sx[k], sy[k], acc);
    for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(acc[c] >> 2);
  }
}

#ifdef TL_HAVE_LANES
// The 256-bit form: the cells of four samples at a time, then their sums
// (distortion_resampler_lanes.cpp).
template <int kBpp>
void SampleMappedRowWide(const Source& src, const double* sx, const double* sy, int32_t n, uint8_t* out);
#endif

// The forms that run at `level`.
template <int kBpp>
MappedRowForms<kBpp> MappedRowFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {SampleMappedRowWide<kBpp>};
#endif
  (void)level;
  return {SampleMappedRow<kBpp>};
}

// s reduced by whole sizes into 0 <= s < size; NaN, infinities and positions too far out
// for an exact reduction give 0.
inline double WrapInto(double s, int32_t size) {
  if (!std::isfinite(s)) return 0;
  const double turns = s / size;
  double r = s - double(size) * (std::fabs(turns) < 1e15 ? FloorSmall(turns) : std::floor(turns));
  if (r >= size) r -= size;  // a tiny negative s reduces to size itself
  return r >= 0 && r < size ? r : 0;
}

template <int kBpp, Cells kCells, class MapFn>
void ResampleRows(CImage& img, const Source& src, MapFn& map) {
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    Taps taps;
    for (int32_t x = x0; x <= x1; ++x, out += kBpp) {
      map(x, y, taps);
      if (taps.Count <= 0) continue;
      int32_t acc[kBpp] = {};
      for (int32_t k = 0; k < taps.Count; ++k) src.Add<kBpp, kCells>(taps.X[k], taps.Y[k], acc);
      if (taps.Count == 4) {  // sums are never negative: the quarter is a shift
        for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(acc[c] >> 2);
      } else {
        for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(acc[c] / taps.Count);
      }
    }
  });
}

// The whole distortion inside the filter frame: refusal of an empty selection, events,
// then, for the formats with a path, prepare() (false: nothing changes) and the
// resampling of every selected pixel through map(x, y, taps), which fills the taps.
// Alpha is resampled like a colour. The result is true once past the refusal.
template <Cells kCells, class Prepare, class MapFn>
bool Resample(CImage& img, const std::string& caption, Prepare&& prepare, MapFn&& map) {
  return RunPixelFilter(img, caption, [] {}, [&](int32_t bpp, const platform::Rect&) {
    if (!prepare()) return;
    const Source src(img);
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { ResampleRows<kBpp, kCells>(img, src, map); });
  });
}

// Rows mapped whole: mapRow(y, x0, x1, sx, sy) writes the four sample positions of
// every pixel x of the row to sx[4 (x - x0) + k] and sy[4 (x - x0) + k], k = 0 .. 3, so
// that a mapping can work on the four samples of a pixel side by side.
// The sample positions and cells of the row a thread maps; grown for the widest row
// on every thread before the rows run.
struct MappedRowBuffers {
  std::vector<double> Sx, Sy;
  std::vector<int32_t> Cells;
  static MappedRowBuffers& OfThisThread() {
    thread_local MappedRowBuffers buffers;
    return buffers;
  }
};

template <int kBpp, class RowMap>
void ResampleMappedRows(CImage& img, const Source& src, RowMap& mapRow) {
  static ThreadPool::GrownEverywhere grown;
  ThreadPool::GrowOnEachThread(grown, size_t(std::max(img.Width(), 0)) * 4, [](size_t samples) {
    MappedRowBuffers& b = MappedRowBuffers::OfThisThread();
    b.Sx.reserve(samples);
    b.Sy.reserve(samples);
    b.Cells.reserve(samples * 4);
  });
  const MappedRowForms<kBpp> forms = MappedRowFormsAt<kBpp>(Simd::Active());
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    MappedRowBuffers& b = MappedRowBuffers::OfThisThread();
    std::vector<double>& sx = b.Sx;
    std::vector<double>& sy = b.Sy;
    sx.resize(size_t(x1 - x0 + 1) * 4);
    sy.resize(sx.size());
    mapRow(y, x0, x1, sx.data(), sy.data());
    forms.Sample(src, sx.data(), sy.data(), x1 - x0 + 1, out);
  });
}

// Resample with the four-sample sampler, the mapping taking whole rows.
template <class Prepare, class RowMap>
bool ResampleByRows(CImage& img, const std::string& caption, Prepare&& prepare, RowMap&& mapRow) {
  return RunPixelFilter(img, caption, [] {}, [&](int32_t bpp, const platform::Rect&) {
    if (!prepare()) return;
    const Source src(img);
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { ResampleMappedRows<kBpp>(img, src, mapRow); });
  });
}

// Sine and cosine of 32769 steps of one turn, index i for angle i / 32768 of a turn.
struct TurnTable {
  static constexpr int32_t kSteps = TurnSteps::kSteps;
  static const TurnTable& Get();
  std::vector<double> Sin, Cos;
  // The entry of angle a (radians, any value) reduced into one turn.
  static int32_t IndexOf(double a);
};

}  // namespace Distortion
