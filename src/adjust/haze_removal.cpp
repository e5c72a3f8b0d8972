// Haze removal after the dark-channel model: the local mean of each pixel's darkest
// channel estimates the haze, its greatest value the light scattered into the scene,
// and each pixel is restored by taking that light out in proportion to its haze.
#include <algorithm>
#include <memory>
#include <vector>

#include "adjust/haze_box_sums.h"
#include "base/pixel_math.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/pixel_format.h"

namespace {

// Nothing was changed after all: the end records no step.
bool Unchanged(OperationScope& scope) {
  scope.Refuse();
  return false;
}

bool RemoveHaze(CImage& img, int32_t radius, OperationScope& scope) {
  const int32_t format = img.PixelFormat();
  // Only colour pixels have three channels to take the darkest of.
  const int32_t bpp = format == PixelFormat24bppRGB ? 3 : format == PixelFormat32bppARGB ? 4 : 0;
  const int32_t w = img.Width(), h = img.Height();
  uint8_t* const bits = img.Pointer();
  if (bpp == 0 || !bits || w <= 0 || h <= 0) return Unchanged(scope);
  const int64_t stride = img.Stride();

  // Both planes are written whole before they are read, so they are not cleared first.
  const std::unique_ptr<uint8_t[]> darkPlane(new uint8_t[size_t(w) * size_t(h)]);
  const std::unique_ptr<uint8_t[]> hazePlane(new uint8_t[size_t(w) * size_t(h)]);
  uint8_t* const dark = darkPlane.get();
  uint8_t* const haze = hazePlane.get();
  ForEachRowBand(h, stride, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* p = bits + y * stride;
      uint8_t* d = dark + size_t(y) * size_t(w);
      for (int32_t x = 0; x < w; ++x, p += bpp) d[x] = std::min({p[0], p[1], p[2]});
    }
  });

  const BoxMean mean(BoxArea(radius));
  ForEachBoxSum<1>(
      w, h, 0, w - 1, 0, h - 1, radius, w,
      [&](int32_t x, int32_t y, BoxSum<1>& v) { v[0] = dark[size_t(y) * size_t(w) + size_t(x)]; },
      [&](int32_t x, int32_t y, const BoxSum<1>& s) { haze[size_t(y) * size_t(w) + size_t(x)] = mean(s[0]); });

  const int32_t light = *std::max_element(haze, haze + size_t(w) * size_t(h));
  // No pixel has all three channels lit (a black or fully saturated picture): there is
  // no haze to measure, and the picture stays as it is.
  if (light == 0) return Unchanged(scope);

  // The restored value depends only on the haze byte and the channel byte: one row of
  // 256 results for each haze level.
  std::vector<uint8_t> restored(256 * 256);
  for (int32_t d = 0; d < 256; ++d) {
    const int32_t t = std::max(10, 100 - d * 65 / light);
    const int32_t lift = (100 - t) * light;
    for (int32_t v = 0; v < 256; ++v) restored[size_t(d) * 256 + size_t(v)] = ClampToByte((v * 100 - lift) / t);
  }
  ForEachRowBand(h, stride, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* p = bits + y * stride;
      const uint8_t* d = haze + size_t(y) * size_t(w);
      for (int32_t x = 0; x < w; ++x, p += bpp) {
        const uint8_t* out = restored.data() + size_t(d[x]) * 256;
        p[0] = out[p[0]];
        p[1] = out[p[1]];
        p[2] = out[p[2]];
      }
    }
  });
  return false;
}

}  // namespace

// Both planes are taken before a pixel is written, so a refusal leaves the picture.
bool CImage::HazeRemoveal(const int32_t& radius) {
  return RunInScope(*this, "一键去雾", ChangeKind::Pixels,
                    [&](OperationScope& scope) { return RemoveHaze(*this, radius, scope); });
}
