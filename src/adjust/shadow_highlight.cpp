// Shadows and highlights: each pixel is judged dark or bright on a local brightness that
// mixes its own average with the average of the square around it, then lifted or
// lowered. Channel values enter the formulas offset by one so that no divisor is zero.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "adjust/shadow_highlight.h"

#include "adjust/haze_box_sums.h"
#include "adjust/shadow_highlight_lanes.h"
#include "base/pixel_math.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/pixel_format.h"

using namespace shadowhighlight;

namespace {

// The offset value p back as a byte: limited in real numbers first (a quotient near
// zero can be any size, or not a number), then rounded and taken back by one.
uint8_t OffsetResult(double p) {
  if (!(p >= 0)) return 0;
  if (p >= 256) return 255;
  return ClampToByte(int32_t(RoundHalfEvenSmall(p)) - 1);
}

// The highlight step of one channel value s around the pixel's average avg. Without a
// highlight lift or share (hl 0, and a zero product below) it gives s itself.
double HighlightStep(const Params& p, double s, int32_t avg, double hl, double kHW) {
  if (hl == 0 && (p.HighLightSatShare == 0 || kHW == 0)) return s;
  const double q = avg - (avg - s) * p.HighLightSatShare * kHW;
  const double g = 1 - ((avg + hl) - q) / q;
  return s * g;
}

inline double ShadowStep(const Params& p, const PixelFactors& f, int32_t o) {
  return p.ShadowAmount > 0 ? o + (f.M - 1) * (f.OAvg + p.ShadowSatShare * (o - f.OAvg))
                            : o + f.KS * f.W * p.ShadowSatShare * (o - f.OAvg);
}

// pix and mean: blue, green, red. out receives the three new bytes.
void ColourPixel(const Params& p, const uint8_t* pix, const uint8_t* mean, uint8_t* out) {
  const PixelFactors f = FactorsOf(p, pix, mean);
  for (int c = 0; c < 3; ++c) out[c] = OffsetResult(HighlightStep(p, ShadowStep(p, f, f.O[c]), f.OAvg, f.Hl, f.KHW));
}

uint8_t GreyPixel(const Params& p, uint8_t pix, uint8_t mean) {
  const int32_t o = pix + 1, b = mean + 1;
  const double w = double(p.WeightBlue * b / (int64_t(b) * 100));
  const double kS = p.ShadowK[size_t(o + 3 * b)];
  const double kH = p.HighLightK[size_t(o + 3 * b)];
  const double s = p.ShadowAmount > 0 ? o * (kS * w * p.ShadowAmount / 100 + 1) : double(o);
  const int32_t d = 255 - o;
  const double hl = ((kH * w * p.HighLightAmount / 100 + 1) * d) - d;
  return OffsetResult(HighlightStep(p, s, o, hl, kH * w));
}

// The local means of the box x0..x1, y0..y1, `channels` bytes a pixel, row after row.
void LocalMeans(const CImage& img, int32_t bpp, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t radius,
                uint8_t* means) {
  const int32_t boxW = x1 - x0 + 1, channels = bpp == 1 ? 1 : 3;
  const uint8_t* bits = img.Pointer();
  const int64_t stride = img.Stride();
  const auto at = [&](int32_t x, int32_t y) { return bits + y * stride + int64_t(x) * bpp; };
  const auto dst = [&](int32_t x, int32_t y) {
    return means + (size_t(y - y0) * size_t(boxW) + size_t(x - x0)) * size_t(channels);
  };
  const int64_t rowBytes = int64_t(boxW) * bpp;
  if (bpp == 4) {
    // Colours weighted by alpha, so transparent pixels do not darken their neighbours.
    ForEachBoxSum<4>(
        img.Width(), img.Height(), x0, x1, y0, y1, radius, rowBytes,
        [&](int32_t x, int32_t y, BoxSum<4>& v) {
          const uint8_t* p = at(x, y);
          v = {int64_t(p[0]) * p[3], int64_t(p[1]) * p[3], int64_t(p[2]) * p[3], p[3]};
        },
        [&](int32_t x, int32_t y, const BoxSum<4>& s) {
          uint8_t* out = dst(x, y);
          const uint8_t* own = at(x, y);
          for (int c = 0; c < 3; ++c) out[c] = s[3] != 0 ? uint8_t(s[size_t(c)] / s[3]) : own[c];
        });
    return;
  }
  const BoxMean mean(BoxArea(radius));
  if (bpp == 3) {
    ForEachByteBoxSum<3>(img.Width(), img.Height(), x0, x1, y0, y1, radius, bits, stride,
                         [&](int32_t x, int32_t y, const BoxSum<3>& s) {
                           uint8_t* out = dst(x, y);
                           for (int c = 0; c < 3; ++c) out[c] = mean(s[size_t(c)]);
                         });
    return;
  }
  ForEachByteBoxSum<1>(img.Width(), img.Height(), x0, x1, y0, y1, radius, bits, stride,
                       [&](int32_t x, int32_t y, const BoxSum<1>& s) { *dst(x, y) = mean(s[0]); });
}

int32_t BytesPerPixel(const CImage& img) {
  const int32_t format = img.PixelFormat();
  return format == PixelFormat24bppRGB ? 3 : format == PixelFormat32bppARGB ? 4 : format == PixelFormat8bppGray ? 1 : 0;
}

Params ParamsOf(const Values& v) {
  Params p{double(v.ShadowAmount),    double(v.ShadowSat),     double(v.HighLightAmount), double(v.HighLightSat),
           v.ShadowToneRange * 1.1,   double(v.HighLightToneRange), v.ColorAdjustRed,   v.ColorAdjustGreen,
           v.ColorAdjustBlue};
  p.Prepare();
  return p;
}

// The box that holds every selected pixel of img; false when nothing is selected.
bool SelectedBox(const std::vector<SelectedRow>& rows, int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1) {
  if (rows.empty()) return false;
  x0 = rows[0].X0, x1 = rows[0].X1, y0 = rows[0].Y, y1 = rows[0].Y;
  for (const SelectedRow& r : rows) {
    x0 = std::min(x0, r.X0), x1 = std::max(x1, r.X1);
    y0 = std::min(y0, r.Y), y1 = std::max(y1, r.Y);
  }
  return true;
}

// The colour step on every selected pixel of img. The mean of pixel (x, y) is at
// means + ((y - meansY0) x meansRowPixels + x - meansX0) x channels.
void ColourSelectedRows(CImage& img, const Params& p, int32_t bpp, const uint8_t* means, int64_t meansRowPixels,
                        int32_t meansX0, int32_t meansY0) {
  const int32_t channels = bpp == 1 ? 1 : 3;
  uint8_t* const bits = img.Pointer();
  const int64_t stride = img.Stride();
  const ColourForms lanes = bpp == 1 ? ColourForms{} : ColourFormsAt(Simd::Active());
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t rx0, int32_t rx1, const uint8_t* mask) {
    const int32_t n = rx1 - rx0 + 1;
    uint8_t* row = bits + y * stride + int64_t(rx0) * bpp;
    const uint8_t* mean = means + ((int64_t(y) - meansY0) * meansRowPixels + (rx0 - meansX0)) * channels;
    thread_local std::vector<uint8_t> result;
    if (result.size() < size_t(n) * size_t(bpp)) result.resize(size_t(n) * size_t(bpp));
    const int32_t done = lanes.Front ? lanes.Front(p, row, mean, result.data(), n, bpp) : 0;
    for (int32_t i = done; i < n; ++i) {
      const uint8_t* pix = row + int64_t(i) * bpp;
      uint8_t* out = result.data() + size_t(i) * size_t(bpp);
      if (bpp == 1) out[0] = GreyPixel(p, pix[0], mean[i]);
      else ColourPixel(p, pix, mean + size_t(i) * 3, out);
    }
    BlendRowByMask(row, result.data(), mask, n, bpp, channels);
  });
}

}  // namespace

namespace shadowhighlight {

MeansPlane MeansOf(const CImage& img, int32_t radius) {
  MeansPlane plane;
  const int32_t bpp = BytesPerPixel(img);
  if (bpp == 0 || !img.Pointer() || img.Width() <= 0 || img.Height() <= 0) return plane;
  plane.Width = img.Width(), plane.Height = img.Height(), plane.Channels = bpp == 1 ? 1 : 3;
  // Every byte is written, so the memory is not cleared first.
  plane.Bytes.reset(new uint8_t[size_t(plane.Width) * size_t(plane.Height) * size_t(plane.Channels)]);
  LocalMeans(img, bpp, 0, plane.Width - 1, 0, plane.Height - 1, radius, plane.Bytes.get());
  return plane;
}

bool ShadowHighlightWithMeans(CImage& img, const Values& v, const MeansPlane& means) {
  const int32_t bpp = BytesPerPixel(img);
  if (bpp == 0 || !img.Pointer() || !means.Bytes || means.Width != img.Width() || means.Height != img.Height() ||
      means.Channels != (bpp == 1 ? 1 : 3))
    return false;
  return RunOperation(img, "阴影/高光", ChangeKind::Pixels, [&](OperationScope&) {
    if (SelectedRows(img).empty()) return true;
    ColourSelectedRows(img, ParamsOf(v), bpp, means.Bytes.get(), means.Width, 0, 0);
    return true;
  });
}

}  // namespace shadowhighlight

bool CImage::ShadowHighlight(const int32_t& shadowAmount, const int32_t& shadowToneRange, const int32_t& shadowSat,
                             const int32_t& highLightAmount, const int32_t& highLightToneRange,
                             const int32_t& highLightSat, const int32_t& radius, const int32_t& colorAdjustRed,
                             const int32_t& colorAdjustGreen, const int32_t& colorAdjustBlue) {
  return RunOperation(*this, "阴影/高光", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t bpp = BytesPerPixel(*this);
    if (bpp == 0 || !Pointer()) return true;
    int32_t x0, x1, y0, y1;
    if (!SelectedBox(SelectedRows(*this), x0, x1, y0, y1)) return true;
    // Every mean is read from the image before any pixel changes.
    const int32_t channels = bpp == 1 ? 1 : 3, boxW = x1 - x0 + 1;
    // Every byte is written, so the memory is not cleared first.
    const std::unique_ptr<uint8_t[]> means(new uint8_t[size_t(boxW) * size_t(y1 - y0 + 1) * size_t(channels)]);
    LocalMeans(*this, bpp, x0, x1, y0, y1, radius, means.get());
    const Values v{shadowAmount, shadowToneRange, shadowSat,       highLightAmount,  highLightToneRange,
                   highLightSat, radius,          colorAdjustRed, colorAdjustGreen, colorAdjustBlue};
    ColourSelectedRows(*this, ParamsOf(v), bpp, means.get(), boxW, x0, y0);
    return true;
  });
}
