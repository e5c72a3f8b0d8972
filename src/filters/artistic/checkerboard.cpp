// A turned checkerboard: the square at the origin and every second one take the
// foreground colour, the others the background colour, faded into the foreground over
// the outer part of their width and height when the edges are soft.
#include <algorithm>
#include <cmath>

#include "base/pixel_math.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"
#include "platform/colors.h"

double CImage::SmoothStep(double e0, double e1, double x) {
  if (x < e0) return 0;
  if (x >= e1) return 1;
  const double t = (x - e0) / (e1 - e0);
  return (3 - 2 * t) * t * t;
}

bool CImage::Checkerboard(int32_t scaleX, int32_t scaleY, int32_t fuzziness, int32_t angle, int32_t backColor,
                          int32_t foreColor) {
  return RunFilter(*this, "棋盘", [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0) return true;
    const double sizeX = std::max(scaleX, 1), sizeY = std::max(scaleY, 1);
    const double a = angle / 180.0 * 3.1415926, c = std::cos(a), s = std::sin(a), f = fuzziness / 100.0;
    const double back[3] = {double(platform::BlueOf(backColor)), double(platform::GreenOf(backColor)),
                            double(platform::RedOf(backColor))};
    const double fore[3] = {double(platform::BlueOf(foreColor)), double(platform::GreenOf(foreColor)),
                            double(platform::RedOf(foreColor))};
    auto edge = [f](double t) { return t < f ? SmoothStep(0, f, t) : 1 - SmoothStep(1 - f, 1, t); };
    ForEachSelectedPixel(*this, bpp, [&](int32_t x, int32_t y, uint8_t* p, int32_t m) {
      const double u = (x * c + y * s) / sizeX, v = (-x * s + y * c) / sizeY;
      // The offset keeps the cells positive without changing their parity.
      const int64_t cu = int64_t(FloorSmall(u + 100000)), cv = int64_t(FloorSmall(v + 100000));
      double w = 0;
      if ((cu ^ cv) & 1) w = fuzziness == 0 ? 1.0 : edge(u - FloorSmall(u)) * edge(v - FloorSmall(v));
      // Grey pictures take the blue bytes of the two colours.
      // The mix lies between two bytes: unmasked pixels take it rounded, without a clamp.
      for (int32_t k = 0; k < std::min(bpp, 3); ++k) {
        const double r = (1 - w) * fore[k] + w * back[k];
        p[k] = m == 255 ? uint8_t(RoundHalfEvenSmall(r)) : MaskBlendReal(p[k], r, m);
      }
    });
    return true;
  });
}
