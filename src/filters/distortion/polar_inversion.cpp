// Polar inversion: a pixel at distance d from the centre is drawn from the point of its
// ray at d (1 + f (R^2 / d^2 - 1)), R half the image's smaller side, so that at full
// strength the inside of the circle turns outside and the outside in. Each pixel
// averages quality x quality nearest-pixel samples of a plain copy.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/distortion/polar_inversion.h"
#include "filters/distortion/polar_inversion_lanes.h"
#include "filters/filter_captions.h"
#include "filters/pixel_size.h"
#include "filters/result_rows.h"

namespace {

using namespace polarinversion;

// One pixel at a time: the source pixels of the samples of up to kChunk pixels, sample i
// of pixel j at i * n + j, then their sums.
struct InversionCells {
  int32_t Sx[kMaxQuality * kMaxQuality * kChunk], Sy[kMaxQuality * kMaxQuality * kChunk];
};

void PutChunk(InversionCells& cells, const Inversion& inv, int32_t w, int32_t h, int32_t y, int32_t x0, int32_t n) {
  for (int32_t i = 0; i < inv.N; ++i) {
    const double dy = (y - inv.Cy) - inv.Oy[i];
    for (int32_t j = 0; j < n; ++j) {
      double sx, sy;
      InversionSource(inv, (x0 + j - inv.Cx) + inv.Ox[i], dy, sx, sy);
      cells.Sx[i * n + j] = Distortion::InversionIndex(sx, w, inv.Wrap);
      cells.Sy[i * n + j] = Distortion::InversionIndex(sy, h, inv.Wrap);
    }
  }
}

template <int kBpp, int32_t kN>
void InversionPixels(const SourceCopy& src, const Inversion& inv, int32_t w, int32_t h, int32_t y, int32_t x0,
                     int32_t x1, uint8_t* out) {
  thread_local InversionCells cells;
  const uint8_t* base = src.At(0, 0);
  const int64_t stride = src.Stride;
  for (int32_t first = x0; first <= x1; first += kChunk) {
    const int32_t n = std::min(kChunk, x1 - first + 1);
    PutChunk(cells, inv, w, h, y, first, n);
    for (int32_t j = 0; j < n; ++j, out += kBpp) {
      if (j + kAhead < n)
        for (int32_t i = 0; i < kN; ++i) {
          const int32_t at = i * n + j + kAhead;
          __builtin_prefetch(base + cells.Sy[at] * stride + int64_t(cells.Sx[at]) * kBpp);
        }
      AverageInto<kBpp, kN>(out, [&](int32_t i) {
        return base + cells.Sy[i * n + j] * stride + int64_t(cells.Sx[i * n + j]) * kBpp;
      });
    }
  }
}

// The forms of the rows: Row makes pixels x0 .. x1 of row y.
template <int kBpp, int32_t kN>
struct InversionForms {
  void (*Row)(const SourceCopy& src, const Inversion& inv, int32_t w, int32_t h, int32_t y, int32_t x0, int32_t x1,
              uint8_t* out);
};

template <int kBpp, int32_t kN>
InversionForms<kBpp, kN> InversionFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {InversionRowWide<kBpp, kN>};
#endif
  (void)level;
  return {InversionPixels<kBpp, kN>};
}

template <int kBpp, int32_t kN>
void InversionRows(CImage& img, const SourceCopy& src, const Inversion& inv) {
  const int32_t w = img.Width(), h = img.Height();
  // The lanes take offsets in 32 bits, and sizes whose multiples below 2^22 stay exact in
  // single precision.
  const bool lanesServe = src.Stride * h < (int64_t(1) << 31) && w < (1 << 22) && h < (1 << 22);
  const InversionForms<kBpp, kN> forms = InversionFormsAt<kBpp, kN>(lanesServe ? Simd::Active() : Simd::kPlain);
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    forms.Row(src, inv, w, h, y, x0, x1, out);
  });
}

template <int kBpp>
void InversionRowsOf(int32_t quality, CImage& img, const SourceCopy& src, const Inversion& inv) {
  switch (quality) {
    case 1: return InversionRows<kBpp, 1>(img, src, inv);
    case 2: return InversionRows<kBpp, 4>(img, src, inv);
    case 3: return InversionRows<kBpp, 9>(img, src, inv);
    case 4: return InversionRows<kBpp, 16>(img, src, inv);
    default: return InversionRows<kBpp, 25>(img, src, inv);
  }
}

}  // namespace

namespace Distortion {

int32_t InversionIndex(double s, int32_t size, bool wrap) {
  const double held = s == s ? std::clamp(s, -1e15, 1e15) : 0.0;
  const int64_t i = RoundHalfEven64(held);
  if (!wrap) return int32_t(std::clamp<int64_t>(i, 0, size - 1));
  if (i >= 0) return int32_t(i < size ? i : i % size);
  return int32_t(i + (1 - i / size) * size - 1);
}

}  // namespace Distortion

bool CImage::PolarInversion(int32_t amount, int32_t quality, int32_t edge, int32_t offsetX, int32_t offsetY) {
  return RunPixelFilter(*this, FilterCaption("PolarInversion", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    Inversion inv{};
    inv.Cx = Width() / 2.0 + offsetX;
    inv.Cy = Height() / 2.0 + offsetY;
    const double s = std::min(Width(), Height());
    inv.R2 = (s / 2) * (s / 2);
    inv.F = amount / 100.0;
    inv.Wrap = edge == 1;
    // A stored quality outside the dialog's range would sample nothing or without end.
    const int32_t q = Clamp(quality, 1, kMaxQuality);
    inv.N = q * q;
    for (int32_t i = 0; i < inv.N; ++i) {
      const double along = double(i) * q / inv.N;
      inv.Ox[i] = along - std::floor(along);
      inv.Oy[i] = double(i) / inv.N;
    }
    const SourceCopy src = SourceCopy::Plain(*this);
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { InversionRowsOf<kBpp>(q, *this, src, inv); });
  });
}
