#pragma once
// What the plain and the wide forms of the spin and the zoom share, and the wide forms.
#include <cstdint>

#include "base/pixel_math.h"
#include "base/simd.h"
#include "filters/scratch_bytes.h"

namespace radialzoom {

constexpr int64_t kOne = 65536;

// The pixel copy the samples read, with spare bytes after the last pixel so a lane may
// read a whole 32-bit word at any pixel.
struct Picture {
  ScratchBytes Bytes;
  int64_t Stride = 0;
  int32_t W = 0, H = 0, Bpp = 0;

  const uint8_t* At(int32_t x, int32_t y) const { return Bytes.data() + int64_t(y) * Stride + int64_t(x) * Bpp; }
  // The pixel nearest a 16.16 position, clamped into the image: `rounded` adds half a
  // pixel first; the division truncates toward zero.
  const uint8_t* Sample(int64_t fx, int64_t fy, bool rounded) const {
    const int64_t half = rounded ? kOne / 2 : 0;
    const int64_t x = Clamp<int64_t>((fx + half) / kOne, 0, W - 1), y = Clamp<int64_t>((fy + half) / kOne, 0, H - 1);
    return At(int32_t(x), int32_t(y));
  }
};

struct SpinSteps {
  int64_t D, F, Steps, Cx, Cy;
};

struct ZoomSteps {
  int64_t Amount, Steps, Cx, Cy;
};

#ifdef TL_HAVE_LANES
// The spin sums of pixels x .. x + 7 of row y, sums[c * 8 + lane], as SpinPixel makes
// them (radial_zoom_blur.cpp), where SpinFitsLanes.
template <int kChannels>
TL_LANES256 void SpinEight(const Picture& p, const SpinSteps& s, int32_t x, int32_t y, int32_t* sums);

// The zoom sums of pixels x .. x + 7 of row y, as ZoomPixel makes them, where
// ZoomFitsLanes: sums[c * 8 + lane], with kAlpha the alpha-weighted colours and the alphas.
template <int kBpp, bool kAlpha>
TL_LANES256 void ZoomEight(const Picture& p, const ZoomSteps& s, int32_t x, int32_t y, int32_t* sums);
#endif

// The forms of the eight-pixel steps that run at one level; none where no wide lanes
// run, and the pixels go one by one. Picked once when an operation starts, by
// SpinFormsAt or ZoomFormsAt of Simd::Active().
template <int kChannels>
struct SpinForms {
  void (*Eight)(const Picture& p, const SpinSteps& s, int32_t x, int32_t y, int32_t* sums) = nullptr;
};
template <int kChannels>
SpinForms<kChannels> SpinFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {SpinEight<kChannels>};
#endif
  return {};
}

template <int kBpp, bool kAlpha>
struct ZoomForms {
  void (*Eight)(const Picture& p, const ZoomSteps& s, int32_t x, int32_t y, int32_t* sums) = nullptr;
};
template <int kBpp, bool kAlpha>
ZoomForms<kBpp, kAlpha> ZoomFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {ZoomEight<kBpp, kAlpha>};
#endif
  return {};
}

}  // namespace radialzoom
