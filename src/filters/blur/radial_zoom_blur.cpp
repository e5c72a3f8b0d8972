// Radial (spin) and zoom blur around a centre, in 16.16 fixed point. The spin turns two
// offsets from the pixel one step each way per sample, by first- and second-order terms
// of the step angle, the second coordinate from the already-turned first (which keeps
// the arc closed). The zoom moves the offset a fixed fraction toward the centre per
// sample. Offsets are 64-bit, so centres far off the image cannot overflow them, and
// every sample is clamped into the image.
//
// Eight pixels of a row go side by side in 32-bit lanes wherever the offsets provably
// stay within 32 bits (the image's extent, the centre and the step constants bound
// them); other pixels and parameters take the 64-bit loop. Both give the same bytes.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/pixel_math.h"
#include "filters/blur/radial_zoom_blur_lanes.h"
#include "filters/filter_captions.h"
#include "filters/result_rows.h"
#include "filters/window_sums.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"
#include "image/ops/row_bands.h"

namespace {

using namespace radialzoom;

constexpr double kLaneLimit = 2147483647.0;  // the largest value a 32-bit lane holds
constexpr int64_t kMaxLaneSteps = 4096;      // sums of as many samples stay far inside a lane

void CopyPixels(const CImage& img, int32_t bpp, Picture& p) {
  p.Stride = img.Stride(), p.W = img.Width(), p.H = img.Height(), p.Bpp = bpp;
  p.Bytes.Resize(size_t(p.Stride * p.H) + 4);
  std::memset(p.Bytes.data() + p.Stride * p.H, 0, 4);
  ForEachRowBand(p.H, p.Stride, [&](int32_t y0, int32_t y1) {
    std::memcpy(p.Bytes.data() + y0 * p.Stride, img.Pointer() + y0 * p.Stride, size_t((y1 - y0) * p.Stride));
  });
}

// The largest distance of an image pixel from the centre, in 16.16 units.
double FarthestOffset(const Picture& p, int64_t cx, int64_t cy) {
  const double ax = double(std::max(std::abs(cx), std::abs(p.W - 1 - cx)));
  const double ay = double(std::max(std::abs(cy), std::abs(p.H - 1 - cy)));
  return std::sqrt(ax * ax + ay * ay) * double(kOne);
}

// The spin's offsets in 32-bit lanes: with a step of at most a quarter radian the turned
// offsets keep within a few percent of their start (twice it bounds them, with the
// truncations of every step on top), and every product and position then stays inside
// a lane.
bool SpinFitsLanes(const Picture& p, const SpinSteps& s) {
  if (std::abs(s.D) > 16384 || s.Steps > kMaxLaneSteps) return false;
  const double bound = 2.0 * (FarthestOffset(p, s.Cx, s.Cy) + double(s.Steps) * double(std::abs(s.D) + s.F + 2));
  const double centre = double(std::max(std::abs(s.Cx), std::abs(s.Cy))) * double(kOne) + kOne;
  return bound / 256.0 * double(std::abs(s.D)) < kLaneLimit && bound * (1.0 + double(s.F) / 16384.0) < kLaneLimit &&
         centre + bound < kLaneLimit;
}

// Sums of one pixel's spin samples (its own value first).
template <int kChannels>
void SpinPixel(const Picture& p, const SpinSteps& s, int32_t x, int32_t y, int64_t* sum) {
  const uint8_t* own = p.At(x, y);
  for (int c = 0; c < kChannels; ++c) sum[c] = own[c];
  const int64_t u = (x - s.Cx) * kOne, v = (y - s.Cy) * kOne;
  int64_t ua = u, va = v, ub = u, vb = v;
  for (int64_t k = 1; k <= s.Steps; ++k) {
    ua = ua - (ua / 16384) * s.F - ((va / 256) * s.D) / 256;
    va = va + ((ua / 256) * s.D) / 256 - (va / 16384) * s.F;
    const uint8_t* a = p.Sample(s.Cx * kOne + ua, s.Cy * kOne + va, true);
    ub = ub + ((vb / 256) * s.D) / 256 - (ub / 16384) * s.F;
    vb = vb - (vb / 16384) * s.F - ((ub / 256) * s.D) / 256;
    const uint8_t* b = p.Sample(s.Cx * kOne + ub, s.Cy * kOne + vb, true);
    for (int c = 0; c < kChannels; ++c) sum[c] += a[c] + b[c];
  }
}

// The zoom's offsets only shrink (the amount is at most 32768), so the farthest pixel
// bounds them.
bool ZoomFitsLanes(const Picture& p, const ZoomSteps& s) {
  if (s.Steps > kMaxLaneSteps) return false;
  const double bound = FarthestOffset(p, s.Cx, s.Cy) + 1.0;
  const double centre = double(std::max(std::abs(s.Cx), std::abs(s.Cy))) * double(kOne) + kOne;
  return (bound / 16.0 + 1.0) * double(s.Amount) < kLaneLimit && centre + bound < kLaneLimit;
}

// Sums of one pixel's zoom samples; with kAlpha the colours weighted by alpha and the
// alphas in the last.
template <int kBpp, bool kAlpha>
void ZoomPixel(const Picture& p, const ZoomSteps& s, int32_t x, int32_t y, int64_t* sum) {
  for (int c = 0; c < kBpp; ++c) sum[c] = 0;
  auto add = [&](const uint8_t* px, int64_t times) {
    const int64_t a = kAlpha ? px[kBpp - 1] : 1;
    for (int c = 0; c < (kAlpha ? kBpp - 1 : kBpp); ++c) sum[c] += times * a * px[c];
    if (kAlpha) sum[kBpp - 1] += times * a;
  };
  int64_t u = (x - s.Cx) * kOne, v = (y - s.Cy) * kOne;
  for (int64_t k = 1; k <= s.Steps; ++k) {
    const int64_t nu = u + ((-(u / 16)) * s.Amount) / 1024, nv = v + ((-(v / 16)) * s.Amount) / 1024;
    const uint8_t* px = p.Sample(s.Cx * kOne + nu, s.Cy * kOne + nv, false);
    if (nu == u && nv == v) {  // the offset stands still: the rest are this sample
      add(px, s.Steps - k + 1);
      break;
    }
    add(px, 1);
    u = nu, v = nv;
  }
}

// Spin by d (first order) and f (second order); each step reads two samples.
template <int kBpp, int kChannels>
void Spin(CImage& img, const Picture& p, const SpinSteps& s) {
  const WindowSums::FloorDivider byN(2 * s.Steps + 1);
  const SpinForms<kChannels> lanes =
      SpinFitsLanes(p, s) ? SpinFormsAt<kChannels>(Simd::Active()) : SpinForms<kChannels>{};
  ResultRows::Blend(img, kBpp, kChannels, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    int32_t x = x0;
    for (; lanes.Eight && x + 7 <= x1; x += 8) {
      int32_t sums[3 * 8];
      lanes.Eight(p, s, x, y, sums);
      uint8_t* q = out + int64_t(x - x0) * kBpp;
      for (int32_t i = 0; i < 8; ++i, q += kBpp)
        for (int c = 0; c < kChannels; ++c) q[c] = uint8_t(byN(sums[c * 8 + i]));
    }
    for (; x <= x1; ++x) {
      int64_t sum[kChannels];
      SpinPixel<kChannels>(p, s, x, y, sum);
      uint8_t* q = out + int64_t(x - x0) * kBpp;
      for (int c = 0; c < kChannels; ++c) q[c] = uint8_t(byN(sum[c]));
    }
  });
}

// One pixel's zoom result from its sums; all clear (kAlpha) leaves it as it was.
template <int kBpp, bool kAlpha, class Sum>
inline void ZoomResult(const Sum* sum, int64_t step, const WindowSums::FloorDivider& bySteps, uint8_t* q) {
  if constexpr (!kAlpha) {
    for (int c = 0; c < kBpp; ++c) q[c] = uint8_t(bySteps(sum[c * step]));
  } else {
    const int64_t sa = sum[(kBpp - 1) * step];
    if (sa == 0) return;
    for (int c = 0; c < kBpp - 1; ++c) q[c] = uint8_t(int64_t(sum[c * step]) / sa);
    q[kBpp - 1] = uint8_t(bySteps(sa));
  }
}

// Zoom by `amount`: each step keeps about 1 - amount / 16384 of the offset.
template <int kBpp, bool kAlpha>
void Zoom(CImage& img, const Picture& p, const ZoomSteps& s) {
  const WindowSums::FloorDivider bySteps(s.Steps);
  const ZoomForms<kBpp, kAlpha> lanes =
      ZoomFitsLanes(p, s) ? ZoomFormsAt<kBpp, kAlpha>(Simd::Active()) : ZoomForms<kBpp, kAlpha>{};
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    int32_t x = x0;
    for (; lanes.Eight && x + 7 <= x1; x += 8) {
      int32_t sums[4 * 8];
      lanes.Eight(p, s, x, y, sums);
      uint8_t* q = out + int64_t(x - x0) * kBpp;
      for (int32_t i = 0; i < 8; ++i, q += kBpp) ZoomResult<kBpp, kAlpha>(sums + i, 8, bySteps, q);
    }
    for (; x <= x1; ++x) {
      int64_t sum[kBpp];
      ZoomPixel<kBpp, kAlpha>(p, s, x, y, sum);
      ZoomResult<kBpp, kAlpha>(sum, 1, bySteps, out + int64_t(x - x0) * kBpp);
    }
  });
}

}  // namespace

bool CImage::RadialBlur(int32_t angle, int32_t sampleRadius, int32_t centerX, int32_t centerY) {
  return RunFilter(*this, FilterCaption("RadialBlur", CaptionAt::Operation), [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const int64_t steps = std::max(sampleRadius, 1);  // fewer than one sample a side is never asked
    // Beyond a full turn the steps would no longer turn but spiral outward, past any range.
    const int64_t d = RoundHalfEven64(double(Clamp(angle, -360, 360)) / 360.0 / double(steps) * 3.1415926 * 65536.0);
    const int64_t f = (d * d) / (int64_t(1) << 19);
    if (bpp == 0 || d == 0) return true;  // no turn: every sample is the pixel itself
    Picture p;
    CopyPixels(*this, bpp, p);
    const SpinSteps s{d, f, steps, centerX, centerY};
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { Spin<kBpp, ColourChannels(kBpp)>(*this, p, s); });
    return true;
  });
}

bool CImage::ZoomBlur(int32_t amount, int32_t sampleRadius, int32_t centerX, int32_t centerY) {
  return RunFilter(*this, FilterCaption("ZoomBlur", CaptionAt::Operation), [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const int64_t steps = std::max(sampleRadius, 1);
    // Beyond 32768 a step would overshoot the centre by more than the offset, and below 0
    // move away from it: the offsets would grow without bound.
    const int64_t a = Clamp(amount, 0, 32768);
    if (bpp == 0) return true;
    Picture p;
    CopyPixels(*this, bpp, p);
    const ZoomSteps s{a, steps, centerX, centerY};
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { Zoom<kBpp, kBpp == 4>(*this, p, s); });
    return true;
  });
}
