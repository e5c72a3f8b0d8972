// Shear: a natural spline through the curve editor's points gives each row of the
// selection's box a sideways shift (x 127 none, 0 .. 255 spanning the box's width, y
// 0 .. 255 its height); the rows are read back through the four supersample positions,
// wrapping over the whole image or repeating its edge.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/distortion_resampler.h"
#include "filters/distortion/sample_cells.h"
#include "filters/distortion/shifted_run.h"
#include "filters/filter_captions.h"
#include "filters/pixel_size.h"
#include "image/utility_spline.h"

namespace {

constexpr size_t kMaxPoints = 16;

// The points as the editor can make them: x and y held to 0 .. 255, at most 16 points
// with rising y. Anything else (a stored list that was tampered with) is the straight
// curve, no points.
std::vector<platform::Point> UsablePoints(const std::vector<platform::Point>& points) {
  std::vector<platform::Point> usable;
  if (points.size() > kMaxPoints) return usable;
  for (const platform::Point& p : points) {
    const platform::Point q{Clamp(p.X, 0, 255), Clamp(p.Y, 0, 255)};
    if (!usable.empty() && q.Y <= usable.back().Y) return {};
    usable.push_back(q);
  }
  return usable;
}

// The shift of each row 0 .. boxHeight of the box; empty when no row moves.
std::vector<double> RowShifts(const std::vector<platform::Point>& points, int32_t boxWidth, int32_t boxHeight) {
  // Scaled to the box; of points that land on one row only the first counts.
  std::vector<Utility::SplinePoint> merged;
  for (const platform::Point& p : UsablePoints(points)) {
    const Utility::SplinePoint s{RoundHalfEven((p.X - 127) / 255.0 * boxWidth), RoundHalfEven(p.Y / 255.0 * boxHeight)};
    if (merged.empty() || merged.back().Position != s.Position) merged.push_back(s);
  }
  if (merged.size() < 2) return {};
  std::vector<double> shifts(size_t(boxHeight) + 1);
  Utility::CubicSpline(merged, shifts);
  bool moves = false;
  for (double& s : shifts) {
    if (!std::isfinite(s)) s = 0;  // a row the spline cannot place stays
    moves |= s != 0;
  }
  if (!moves) shifts.clear();
  return shifts;
}

// The position of a sample before the wrap: pixel x of a row shifted by e, at offset ox.
inline double SamplePosition(int32_t x, double e, double ox) {
  return (x - e) + ox;
}

// The sample after the edge rule, clamped by the sampler itself.
inline double WrappedX(double sx, const Distortion::Source& src, bool wrap) {
  return wrap ? Distortion::WrapInto(sx, src.W) : sx;
}

// The four samples of each pixel x0 .. x1 of row y shifted by e, one pixel at a time.
template <int kBpp>
void ShearPixels(const Distortion::Source& src, const Distortion::ShiftedRunForms&, int32_t y, double e, int32_t x0,
                 int32_t x1, bool wrap, uint8_t* out) {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  double sy[4];
  for (int32_t k = 0; k < 4; ++k) sy[k] = wrap ? Distortion::WrapInto(y - o.Y[k], src.H) : y - o.Y[k];
  for (int32_t x = x0; x <= x1; ++x, out += kBpp) {
    int32_t acc[kBpp] = {};
    for (int32_t k = 0; k < 4; ++k)
      src.Add<kBpp, Distortion::Cells::Centred>(WrappedX(SamplePosition(x, e, o.X[k]), src, wrap), sy[k], acc);
    for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(acc[c] / 4);
  }
}

// Whether every pixel x of xa .. xb samples cell x + c with one fraction, c and the
// fraction those of pixel xa, when their positions lie in one piece of the wrap (below 0,
// inside the image or one width beyond it, each moved by whole widths). The cell is
// round(sx - 1/2) and the fraction round(1024 (sx - cell)), so both are functions of
// g = sx - x alone and change only where g crosses a multiple of 1/2048. The wrap of
// such a run takes a width away exactly or adds one with a rounding; that rounding, the
// two of (x - e) + ox and the one of ox - e itself each move g by at most 2^-53 of
// m = |x| + |e| + W + 1, so if ox - e is farther than 2^-48 m from every multiple, no g of
// the run reaches one. (Shifts from the single-precision spline never come that close;
// the test keeps the run exact whatever the shift.)
bool OneCellStep(double e, double ox, int32_t xa, int32_t xb, int32_t w) {
  const double m = std::max(std::abs(xa), std::abs(xb)) + std::fabs(e) + w + 1.0;
  if (!(m < 0x1p40)) return false;
  const double steps = (ox - e) * 2048;
  return std::fabs(steps - RoundHalfEvenSmall(steps)) > m * 2048 * 0x1p-48;
}

// Adds sample k of each pixel x0 .. x1 of row y shifted by e to acc (kBpp bytes a pixel).
// The positions rise with x, so the row falls into runs by where they lie: runs whose
// cells all step with x are blended along their bytes, runs held at an edge add one
// value throughout, and what is left is sampled pixel by pixel.
template <int kBpp>
void AddSampleOfRow(const Distortion::Source& src, const Distortion::ShiftedRunForms& runs, int32_t k, int32_t y,
                    double e, int32_t x0, int32_t x1, bool wrap, uint16_t* acc) {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  const double ox = o.X[k];
  const double sy = wrap ? Distortion::WrapInto(y - o.Y[k], src.H) : y - o.Y[k];
  // The first pixel of x0 .. x1 + 1 whose position is at least t.
  auto firstFrom = [&](double t) {
    int32_t lo = x0, hi = x1 + 1;
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (SamplePosition(mid, e, ox) >= t) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  };
  auto onePixel = [&](int32_t x, int32_t* value) {
    src.Add<kBpp, Distortion::Cells::Centred>(WrappedX(SamplePosition(x, e, ox), src, wrap), sy, value);
  };
  auto pixelByPixel = [&](int32_t xa, int32_t xb) {
    for (int32_t x = xa; x < xb; ++x) {
      int32_t value[kBpp] = {};
      onePixel(x, value);
      for (int c = 0; c < kBpp; ++c) acc[(x - x0) * kBpp + c] = uint16_t(acc[(x - x0) * kBpp + c] + value[c]);
    }
  };
  auto held = [&](int32_t xa, int32_t xb) {
    if (xa >= xb) return;
    int32_t value[kBpp] = {};
    onePixel(xa, value);
    for (int32_t x = xa; x < xb; ++x)
      for (int c = 0; c < kBpp; ++c) acc[(x - x0) * kBpp + c] = uint16_t(acc[(x - x0) * kBpp + c] + value[c]);
  };
  auto stepping = [&](int32_t xa, int32_t xb) {
    if (xa >= xb) return;
    if (!OneCellStep(e, ox, xa, xb - 1, src.W)) return pixelByPixel(xa, xb);
    Distortion::SampleCells<1> first;
    first.Put(0, src, WrappedX(SamplePosition(xa, e, ox), src, wrap), sy);
    const uint8_t* top = src.Copy.At(first.Ix[0], first.Iy[0]);
    runs.AddRun(top, top + src.Copy.Stride, kBpp, first.Fx[0], first.Fy[0], (xb - xa) * kBpp,
                (src.W + 1 - first.Ix[0]) * kBpp, acc + (xa - x0) * kBpp);
  };
  const double w = src.W;
  if (wrap) {
    const int32_t a = firstFrom(-w), b = firstFrom(0), c = firstFrom(w), d = firstFrom(2 * w);
    pixelByPixel(x0, a);
    stepping(a, b);
    stepping(b, c);
    stepping(c, d);
    pixelByPixel(d, x1 + 1);
  } else {
    const int32_t b = firstFrom(0), c = firstFrom(w);
    held(x0, b);
    stepping(b, c);
    held(c, x1 + 1);
  }
}

// The four samples of each pixel of the row summed sample by sample, each in runs.
template <int kBpp>
void ShearByRuns(const Distortion::Source& src, const Distortion::ShiftedRunForms& runs, int32_t y, double e,
                 int32_t x0, int32_t x1, bool wrap, uint8_t* out) {
  thread_local std::vector<uint16_t> acc;
  const int32_t n = (x1 - x0 + 1) * kBpp;
  acc.assign(size_t(n), 0);
  for (int32_t k = 0; k < 4; ++k) AddSampleOfRow<kBpp>(src, runs, k, y, e, x0, x1, wrap, acc.data());
  runs.Quarter(acc.data(), n, out);
}

// The forms of the shear's rows: with the wide lanes the rows go in runs, without them
// pixel by pixel.
template <int kBpp>
struct ShearForms {
  void (*Row)(const Distortion::Source& src, const Distortion::ShiftedRunForms& runs, int32_t y, double e, int32_t x0,
              int32_t x1, bool wrap, uint8_t* out);
  Distortion::ShiftedRunForms Runs;
};

template <int kBpp>
ShearForms<kBpp> ShearFormsAt(Simd::Level level) {
  const Distortion::ShiftedRunForms runs = Distortion::ShiftedRunFormsAt(level);
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {ShearByRuns<kBpp>, runs};
#endif
  return {ShearPixels<kBpp>, runs};
}

template <int kBpp>
void ShearRows(CImage& img, const Distortion::Source& src, const std::vector<double>& shifts, int32_t top, bool wrap) {
  const ShearForms<kBpp> forms = ShearFormsAt<kBpp>(Simd::Active());
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    forms.Row(src, forms.Runs, y, shifts[size_t(y - top)], x0, x1, wrap, out);
  });
}

}  // namespace

bool CImage::Shear(const std::vector<platform::Point>& points, bool repeatEdge) {
  return RunPixelFilter(*this, FilterCaption("Shear", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    const platform::Rect box = WorkBoxOf(*this);
    const std::vector<double> shifts = RowShifts(points, box.Right - box.Left + 1, box.Bottom - box.Top + 1);
    if (shifts.empty()) return;  // a straight curve changes nothing
    const Distortion::Source src(*this);
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { ShearRows<kBpp>(*this, src, shifts, box.Top, !repeatEdge); });
  });
}
