// Ripples: every row (or every column) shifted along itself by a triangle or sine wave
// of the row's (column's) position, read back with a bicubic kernel (a = -1) in 10-bit
// fixed point from a copy with two repeated pixels round it. The other axis is read
// half a pixel back, between the pixel and the one before it.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "filters/distortion_resampler.h"
#include "filters/filter_captions.h"
#include "filters/pixel_size.h"

namespace {

// The kernel at |t| / 1024 for t = -2048 .. 2048, times 1024, halves to even.
struct CubicTable {
  std::array<int32_t, 4097> W{};
  int32_t At(int32_t t) const { return W[size_t(t + 2048)]; }
};

const CubicTable& Kernel() {
  static const CubicTable table = [] {
    CubicTable k;
    for (int32_t t = -2048; t <= 2048; ++t) {
      const double u = std::abs(t) / 1024.0;
      const double v = u < 1 ? u * u * u - 2 * u * u + 1 : (u < 2 ? -u * u * u + 5 * u * u - 8 * u + 4 : 0.0);
      k.W[size_t(t + 2048)] = RoundHalfEven(v * 1024);
    }
    return k;
  }();
  return table;
}

// The shift of each position 0 .. count - 1 along the wave.
std::vector<double> WaveOffsets(int32_t amplitude, int32_t period, int32_t phaseShift, bool sine, int32_t count) {
  std::vector<double> offsets(size_t(std::max(count, 0)));
  const double v = phaseShift / 360.0, amp = amplitude;
  if (sine) {
    std::array<double, 1024> table{};
    for (int32_t i = 0; i < 1024; ++i) table[size_t(i)] = amp * std::sin(i * 6.2831852 / 1024);
    for (int32_t p = 0; p < count; ++p) {
      // The low ten bits of the nearest integer, taken after an exact reduction so that no
      // phase overflows the conversion.
      const int32_t index = RoundHalfEven(std::fmod((p - period * v) * 1024 / period, 1024.0));
      offsets[size_t(p)] = table[size_t(index & 1023)];
    }
    return offsets;
  }
  for (int32_t p = 0; p < count; ++p) {
    double g = p % period - period * v;
    if (g < 0) g += period;
    offsets[size_t(p)] = (std::fabs(g / period * 4 - 2) - 1) * amp;
  }
  return offsets;
}

// The displaced coordinate brought onto the image: wrapped round, or held at the edge.
double OntoImage(double s, int32_t size, bool wrap) {
  return wrap ? Distortion::WrapInto(s, size) : Distortion::Source::ClampTo(s, size);
}

// A coordinate and its fraction in 1024ths, the kernel's weights for the four taps one
// before to two after it.
struct Taps4 {
  int32_t I;
  int32_t W[4];
};

Taps4 TapsAt(double s) {
  const CubicTable& k = Kernel();
  Taps4 t;
  // s lies on the image (or just before it): small enough for the rounding without a
  // library call.
  t.I = int32_t(FloorSmall(s));
  const int32_t f = int32_t(RoundHalfEvenSmall((s - t.I) * 1024));
  t.W[0] = k.At(f + 1024);
  t.W[1] = k.At(f);
  t.W[2] = k.At(f - 1024);
  t.W[3] = k.At(f - 2048);
  return t;
}

// Rows shifted sideways: the weights down the rows are the same for the whole row, so the
// row's cells are summed down first (exact integers, so the order does not matter) and
// each pixel then takes four of those sums.
template <int kBpp>
void ShiftedRows(CImage& img, const SourceCopy& src, const std::vector<double>& offsets, bool wrap) {
  const int32_t w = img.Width();
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    const Taps4 ty = TapsAt(std::max(y - 0.5, 0.0));
    // Cells -1 .. w + 1 of the row, summed down the four rows.
    thread_local std::vector<int32_t> down;
    down.resize(size_t(w + 3) * kBpp);
    const uint8_t* top = src.At(-1, ty.I - 1);
    for (int32_t i = 0; i < (w + 3) * kBpp; ++i)
      down[size_t(i)] = top[i] * ty.W[0] + top[i + src.Stride] * ty.W[1] + top[i + 2 * src.Stride] * ty.W[2] +
                        top[i + 3 * src.Stride] * ty.W[3];
    const double shift = offsets[size_t(y)];
    for (int32_t x = x0; x <= x1; ++x, out += kBpp) {
      const Taps4 tx = TapsAt(OntoImage(x + shift, w, wrap));
      const int32_t* d = &down[size_t(tx.I) * kBpp];  // cell tx.I - 1
      for (int c = 0; c < kBpp; ++c) {
        const int32_t sum = d[c] * tx.W[0] + d[kBpp + c] * tx.W[1] + d[2 * kBpp + c] * tx.W[2] + d[3 * kBpp + c] * tx.W[3];
        out[c] = ClampToByte(sum / 1048576);
      }
    }
  });
}

// Columns shifted up and down: sixteen taps a pixel.
template <int kBpp>
void ShiftedColumns(CImage& img, const SourceCopy& src, const std::vector<double>& offsets, bool wrap) {
  const int32_t h = img.Height();
  const int64_t stride = src.Stride;
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    for (int32_t x = x0; x <= x1; ++x, out += kBpp) {
      const Taps4 tx = TapsAt(std::max(x - 0.5, 0.0)), ty = TapsAt(OntoImage(y + offsets[size_t(x)], h, wrap));
      const uint8_t* p = src.At(tx.I - 1, ty.I - 1);
      for (int c = 0; c < kBpp; ++c) {
        int32_t sum = 0;
        for (int r = 0; r < 4; ++r) {
          const uint8_t* q = p + r * stride + c;
          sum += (q[0] * tx.W[0] + q[kBpp] * tx.W[1] + q[2 * kBpp] * tx.W[2] + q[3 * kBpp] * tx.W[3]) * ty.W[r];
        }
        out[c] = ClampToByte(sum / 1048576);
      }
    }
  });
}

template <int kBpp>
void RippleRows(CImage& img, const SourceCopy& src, const std::vector<double>& offsets, bool vertical, bool wrap) {
  if (vertical) ShiftedColumns<kBpp>(img, src, offsets, wrap);
  else ShiftedRows<kBpp>(img, src, offsets, wrap);
}

}  // namespace

bool CImage::Ripple(int32_t amplitude, int32_t period, int32_t phaseShift, int32_t orient, int32_t wave,
                    int32_t edge) {
  return RunPixelFilter(*this, FilterCaption("Ripple", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    const bool vertical = orient == 1;
    // A stored period below one pixel would divide by zero.
    const std::vector<double> offsets =
        WaveOffsets(amplitude, std::max(period, 1), phaseShift, wave == 1, vertical ? Width() : Height());
    // Two repeated pixels on each side: the taps reach one before and two after.
    const SourceCopy src = SourceCopy::Replicated(*this, 2);
    const bool wrap = edge == 0;
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { RippleRows<kBpp>(*this, src, offsets, vertical, wrap); });
  });
}
