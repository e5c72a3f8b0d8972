// A turned checkerboard: the square at the origin and every second one take the
// foreground colour, the others the background colour, faded into the foreground over
// the outer part of their width and height when the edges are soft.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/pixel_math.h"
#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "filters/row_lanes.h"
#include "image/cimage.h"
#include "platform/colors.h"

namespace {

// Inline for the pixel loop, where a call costs as much as the step.
inline double SmoothStepOf(double e0, double e1, double x) {
  if (x < e0) return 0;
  if (x >= e1) return 1;
  const double t = (x - e0) / (e1 - e0);
  return (3 - 2 * t) * t * t;
}

}  // namespace

double CImage::SmoothStep(double e0, double e1, double x) { return SmoothStepOf(e0, e1, x); }

bool CImage::Checkerboard(int32_t scaleX, int32_t scaleY, int32_t fuzziness, int32_t angle, int32_t backColor,
                          int32_t foreColor) {
  return RunFilter(*this, FilterCaption("Checkerboard", CaptionAt::Operation), [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0) return true;
    const double sizeX = std::max(scaleX, 1), sizeY = std::max(scaleY, 1);
    const double a = angle / 180.0 * 3.1415926, c = std::cos(a), s = std::sin(a), f = fuzziness / 100.0;
    const double back[3] = {double(platform::BlueOf(backColor)), double(platform::GreenOf(backColor)),
                            double(platform::RedOf(backColor))};
    const double fore[3] = {double(platform::BlueOf(foreColor)), double(platform::GreenOf(foreColor)),
                            double(platform::RedOf(foreColor))};
    auto edge = [f](double t) { return t < f ? SmoothStepOf(0, f, t) : 1 - SmoothStepOf(1 - f, 1, t); };
    const int32_t channels = std::min(bpp, 3);
    // Whole cells take one of the two colours as they are: (1 - 0) x a + 0 x b is a.
    uint8_t foreBytes[3], backBytes[3];
    for (int32_t k = 0; k < 3; ++k) {
      foreBytes[k] = uint8_t(RoundHalfEvenSmall(fore[k]));
      backBytes[k] = uint8_t(RoundHalfEvenSmall(back[k]));
    }
    const rowlanes::RowForms rows = rowlanes::RowFormsAt(Simd::Active());
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      // The plane coordinates of the row first, in a loop of independent divisions.
      const int32_t count = x1 - x0 + 1;
      thread_local std::vector<double> plane;
      plane.resize(size_t(count) * 2);
      double *us = plane.data(), *vs = us + count;
      // u = (x c + y s) / sizeX and v = (-x s + y c) / sizeY, where (-x) s is -(x s).
      rows.AffineQuotients(x0, count, c, y * s, sizeX, us);
      rows.AffineQuotients(x0, count, -s, y * c, sizeY, vs);
      uint8_t* p = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      for (int32_t i = 0; i < count; ++i, p += bpp) {
        const int32_t m = mask ? mask[i] : 255;
        if (m == 0) continue;
        const double u = us[i], v = vs[i];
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
