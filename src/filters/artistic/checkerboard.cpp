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
    const int32_t channels = std::min(bpp, 3);
    // Whole cells take one of the two colours as they are: (1 - 0) x a + 0 x b is a.
    uint8_t foreBytes[3], backBytes[3];
    for (int32_t k = 0; k < 3; ++k) {
      foreBytes[k] = uint8_t(RoundHalfEvenSmall(fore[k]));
      backBytes[k] = uint8_t(RoundHalfEvenSmall(back[k]));
    }
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const double ys = y * s, yc = y * c;
      uint8_t* p = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      for (int32_t x = x0; x <= x1; ++x, p += bpp) {
        const int32_t m = mask ? mask[x - x0] : 255;
        if (m == 0) continue;
        const double u = (x * c + ys) / sizeX, v = (-x * s + yc) / sizeY;
        // The offset keeps the cells positive without changing their parity.
        const int64_t cu = int64_t(FloorSmall(u + 100000)), cv = int64_t(FloorSmall(v + 100000));
        double w = 0;
        if ((cu ^ cv) & 1) w = fuzziness == 0 ? 1.0 : edge(u - FloorSmall(u)) * edge(v - FloorSmall(v));
        if (m == 255 && (w == 0 || w == 1)) {
          const uint8_t* q = w == 0 ? foreBytes : backBytes;
          for (int32_t k = 0; k < channels; ++k) p[k] = q[k];
          continue;
        }
        // Grey pictures take the blue bytes of the two colours.
        // The mix lies between two bytes: unmasked pixels take it rounded, without a clamp.
        for (int32_t k = 0; k < channels; ++k) {
          const double r = (1 - w) * fore[k] + w * back[k];
          p[k] = m == 255 ? uint8_t(RoundHalfEvenSmall(r)) : MaskBlendReal(p[k], r, m);
        }
      }
    });
    return true;
  });
}
