// Radial (spin) and zoom blur around a centre, in 16.16 fixed point. The spin turns two
// offsets from the pixel one step each way per sample, by first- and second-order terms
// of the step angle, the second coordinate from the already-turned first (which keeps
// the arc closed). The zoom moves the offset a fixed fraction toward the centre per
// sample. Offsets are 64-bit, so centres far off the image cannot overflow them, and
// every sample is clamped into the image.
#include <cstdint>

#include "base/pixel_math.h"
#include "filters/blur_distort/result_rows.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

constexpr int64_t kOne = 65536;

// The image's pixel nearest a 16.16 position, clamped into the image: `rounded` adds half
// a pixel first; the division truncates toward zero.
struct Sampler {
  const SourceCopy& Src;
  int32_t W, H;
  const uint8_t* At(int64_t fx, int64_t fy, bool rounded) const {
    const int64_t half = rounded ? kOne / 2 : 0;
    const int64_t x = Clamp<int64_t>((fx + half) / kOne, 0, W - 1), y = Clamp<int64_t>((fy + half) / kOne, 0, H - 1);
    return Src.At(int32_t(x), int32_t(y));
  }
};

// Spin by d (first order) and f (second order); each step reads two samples.
template <int kBpp, int kChannels>
void Spin(CImage& img, const SourceCopy& src, int64_t d, int64_t f, int64_t steps, int64_t cx, int64_t cy) {
  const Sampler sample{src, img.Width(), img.Height()};
  const int64_t n = 2 * steps + 1;
  ResultRows::Blend(img, kBpp, kChannels, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    for (int32_t x = x0; x <= x1; ++x) {
      const uint8_t* own = src.At(x, y);
      int64_t sum[kChannels];
      for (int c = 0; c < kChannels; ++c) sum[c] = own[c];
      const int64_t u = (x - cx) * kOne, v = (y - cy) * kOne;
      int64_t ua = u, va = v, ub = u, vb = v;
      for (int64_t s = 1; s <= steps; ++s) {
        ua = ua - (ua / 16384) * f - ((va / 256) * d) / 256;
        va = va + ((ua / 256) * d) / 256 - (va / 16384) * f;
        const uint8_t* a = sample.At(cx * kOne + ua, cy * kOne + va, true);
        ub = ub + ((vb / 256) * d) / 256 - (ub / 16384) * f;
        vb = vb - (vb / 16384) * f - ((ub / 256) * d) / 256;
        const uint8_t* b = sample.At(cx * kOne + ub, cy * kOne + vb, true);
        for (int c = 0; c < kChannels; ++c) sum[c] += a[c] + b[c];
      }
      uint8_t* q = out + int64_t(x - x0) * kBpp;
      for (int c = 0; c < kChannels; ++c) q[c] = uint8_t(sum[c] / n);
    }
  });
}

// Zoom by `amount`: each step keeps about 1 - amount / 16384 of the offset.
template <int kBpp, bool kAlpha>
void Zoom(CImage& img, const SourceCopy& src, int64_t amount, int64_t steps, int64_t cx, int64_t cy) {
  const Sampler sample{src, img.Width(), img.Height()};
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    for (int32_t x = x0; x <= x1; ++x) {
      int64_t sum[kBpp] = {};  // with kAlpha: alpha-weighted colours and the alphas
      auto add = [&](const uint8_t* p, int64_t times) {
        const int64_t a = kAlpha ? p[kBpp - 1] : 1;
        for (int c = 0; c < (kAlpha ? kBpp - 1 : kBpp); ++c) sum[c] += times * a * p[c];
        if (kAlpha) sum[kBpp - 1] += times * a;
      };
      int64_t u = (x - cx) * kOne, v = (y - cy) * kOne;
      for (int64_t s = 1; s <= steps; ++s) {
        const int64_t nu = u + ((-(u / 16)) * amount) / 1024, nv = v + ((-(v / 16)) * amount) / 1024;
        const uint8_t* p = sample.At(cx * kOne + nu, cy * kOne + nv, false);
        if (nu == u && nv == v) {  // the offset stands still: the rest are this sample
          add(p, steps - s + 1);
          break;
        }
        add(p, 1);
        u = nu, v = nv;
      }
      uint8_t* q = out + int64_t(x - x0) * kBpp;
      if constexpr (!kAlpha) {
        for (int c = 0; c < kBpp; ++c) q[c] = uint8_t(sum[c] / steps);
      } else {
        const int64_t sa = sum[kBpp - 1];
        if (sa == 0) continue;  // all clear: the pixel stays
        for (int c = 0; c < kBpp - 1; ++c) q[c] = uint8_t(sum[c] / sa);
        q[kBpp - 1] = uint8_t(sa / steps);
      }
    }
  });
}

}  // namespace

bool CImage::RadialBlur(int32_t angle, int32_t sampleRadius, int32_t centerX, int32_t centerY) {
  return RunFilter(*this, "径向模糊", [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const int64_t steps = std::max(sampleRadius, 1);  // fewer than one sample a side is never asked
    // Beyond a full turn the steps would no longer turn but spiral outward, past any range.
    const int64_t d = RoundHalfEven64(double(Clamp(angle, -360, 360)) / 360.0 / double(steps) * 3.1415926 * 65536.0);
    const int64_t f = (d * d) / (int64_t(1) << 19);
    if (bpp == 0 || d == 0) return true;  // no turn: every sample is the pixel itself
    const SourceCopy src = SourceCopy::Plain(*this);
    if (bpp == 3) Spin<3, 3>(*this, src, d, f, steps, centerX, centerY);
    else if (bpp == 4) Spin<4, 3>(*this, src, d, f, steps, centerX, centerY);
    else Spin<1, 1>(*this, src, d, f, steps, centerX, centerY);
    return true;
  });
}

bool CImage::ZoomBlur(int32_t amount, int32_t sampleRadius, int32_t centerX, int32_t centerY) {
  return RunFilter(*this, "缩放模糊", [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const int64_t steps = std::max(sampleRadius, 1);
    // Beyond 32768 a step would overshoot the centre by more than the offset, and below 0
    // move away from it: the offsets would grow without bound.
    const int64_t a = Clamp(amount, 0, 32768);
    if (bpp == 0) return true;
    const SourceCopy src = SourceCopy::Plain(*this);
    if (bpp == 3) Zoom<3, false>(*this, src, a, steps, centerX, centerY);
    else if (bpp == 4) Zoom<4, true>(*this, src, a, steps, centerX, centerY);
    else Zoom<1, false>(*this, src, a, steps, centerX, centerY);
    return true;
  });
}
