// Difference clouds: every channel becomes the distance between the cloud colour and its
// old value, weighted by the mask. The noise settings are fixed (divisor 250, persistence
// 0.5, quintic fade, single precision).
#include <cstdlib>

#include "filters/filter_frame.h"
#include "filters/cloud_noise.h"
#include "filters/filter_captions.h"
#include "filters/render/render_rows.h"
#include "image/cimage.h"
#include "image/pixel_format.h"

using namespace cloudnoise;

namespace {

// 3 and 4 bytes for the colour formats; one byte a pixel for every other format that has
// at least a byte a pixel; 0 for 1- and 4-bit pixels, which have none to walk.
int32_t DifferenceBytesPerPixel(const CImage& img) {
  if (!img.Pointer() || img.Width() <= 0 || img.Height() <= 0) return 0;
  switch (img.PixelFormat()) {
    case PixelFormat24bppRGB: return 3;
    case PixelFormat32bppARGB: return 4;
    case PixelFormat1bppIndexed: case PixelFormat4bppIndexed: return 0;
    default: return 1;
  }
}

uint8_t Difference(int32_t cloud, uint8_t old, int32_t m) { return BlendByMask(old, std::abs(cloud - old), m); }

}  // namespace

bool CImage::DifferentClouds(uint8_t seed, const COLORREF& backColor, const COLORREF& foreColor) {
  return RunFilter(*this, FilterCaption("DifferentClouds", CaptionAt::Operation), [&] {
    const int32_t bpp = DifferenceBytesPerPixel(*this);
    if (bpp == 0) return true;
    const CloudRgb back = CloudRgbOf(backColor), fore = CloudRgbOf(foreColor);
    const NoiseField<float> field(Width(), Height(), 250, 0.5f, kCloudOctaves, Lattice::Clouds, Fade::Quintic);
    auto values = [&](int32_t y, int32_t x0, int32_t n, float* t) { CloudValues(field, y, x0, n, seed, t); };
    ForEachSelectedPixelOfRows<float>(*this, bpp, values, [&](float cloud, uint8_t* p, int32_t m) {
      const double t = cloud;
      // One byte a pixel takes the blue components, like the grey clouds.
      p[0] = Difference(CloudChannel(t, back.B, fore.B), p[0], m);
      if (bpp == 1) return;
      p[1] = Difference(CloudChannel(t, back.G, fore.G), p[1], m);
      p[2] = Difference(CloudChannel(t, back.R, fore.R), p[2], m);
    });
    return true;
  });
}
