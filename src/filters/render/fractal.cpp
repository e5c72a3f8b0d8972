// Fractal: every selected pixel is a point of the view, iterated by the kind's step; the
// escape count (outside) or the last squared modulus (inside) picks each channel from the
// sine table at a phase set by the background colour. Rows are independent and draw
// nothing, so they run in bands.
#include <algorithm>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "filters/render/fractal_iteration.h"
#include "filters/render/fractal_lanes.h"
#include "image/cimage.h"
#include "image/utility_color.h"

using namespace fractal;

namespace {

// Callers pass 100; beyond this a render of the inside would take hours.
constexpr int32_t kMostIterations = 1000;
// 2 pi / 510: a channel value of the colour as a phase.
constexpr double kPhase = 0.0123199711905482;

}  // namespace

std::vector<uint8_t> fractal::SineColourTable() {
  std::vector<uint8_t> table(32769);
  for (int32_t i = 0; i <= 32768; ++i)
    table[size_t(i)] = uint8_t(std::nearbyint((std::sin(i / 32768.0 * 6.28318530717958) + 1) * 127.5));
  return table;
}

bool CImage::Fractal(double startR, double startI, double fixR, double fixI, double radius, int32_t maxIterations,
                     COLORREF backColor, int32_t fractalType) {
  RunFilter(*this, FilterCaption("Fractal", CaptionAt::Operation), [&] {
    int32_t r = 0, g = 0, b = 0;
    Utility::SplitRgb(backColor, r, g, b);
    const double phaseR = r * kPhase, phaseG = g * kPhase, phaseB = b * kPhase;
    const double w = Width(), h = Height();
    const double halfHeight = h * radius / w;
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0 || fractalType < 0 || fractalType > 4) return false;
    const std::vector<uint8_t> sine = SineColourTable();
    const double centreR = DrawnCentreR(fractalType, startR);
    const int32_t iterations = std::min(maxIterations, kMostIterations);
    auto escape = [&](double cx, double cy) {
      switch (fractalType) {
        case 0: return IterateMandelbrot(cx, cy, iterations);
        case 1: return IterateMandelbrotCubic(cx, cy, iterations);
        case 2: return IterateMandelbrotQuartic(cx, cy, iterations);
        case 3: return IterateJulia(cx, cy, fixR, fixI, iterations);
        default: return IterateSpider(cx, cy, iterations);
      }
    };
    auto channel = [&](double a) { return sine[size_t(SineIndex(a))]; };
    // The quadratic sets go a row at a time through the lanes.
    const FractalForms forms = FractalFormsAt(Simd::Active());
    const bool rowWise = (fractalType == 0 || fractalType == 3) && forms.QuadraticEscapes;
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const double cy = 2 * halfHeight * y / h + startI - halfHeight;
      auto pointX = [&](int32_t x) { return 2 * radius * x / w + centreR - radius; };
      thread_local std::vector<double> xs;
      thread_local std::vector<Escape> escapes;
      if (rowWise) {
        const int32_t n = x1 - x0 + 1;
        xs.resize(size_t(n));
        escapes.resize(size_t(n));
        for (int32_t x = x0; x <= x1; ++x) xs[size_t(x - x0)] = pointX(x);
        forms.QuadraticEscapes(xs.data(), cy, n, fractalType == 3, fixR, fixI, iterations, escapes.data());
      }
      uint8_t* p = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      for (int32_t x = x0; x <= x1; ++x, p += bpp) {
        const int32_t m = mask ? mask[x - x0] : 255;
        if (m == 0) continue;
        const Escape e = rowWise ? escapes[size_t(x - x0)] : escape(pointX(x), cy);
        const bool inside = e.Mu == double(iterations);
        if (bpp == 1) {
          const double a = inside ? 1.57695631239017 * e.Q + phaseB : 0.246399423810964 * e.Mu + phaseB;
          p[0] = BlendByMask(p[0], channel(a), m);
          continue;
        }
        const uint8_t vb = channel(inside ? 1.57695631239017 * e.Q + phaseB : 0.123199711905482 * e.Mu + phaseB);
        const uint8_t vg = channel(inside ? 3.15391262478034 * e.Q + phaseG : 0.184799567858223 * e.Mu + phaseG);
        const uint8_t vr = channel(inside ? 6.30782524956068 * e.Q + phaseR : 0.246399423810964 * e.Mu + phaseR);
        p[0] = BlendByMask(p[0], vb, m);
        p[1] = BlendByMask(p[1], vg, m);
        p[2] = BlendByMask(p[2], vr, m);
      }
    });
    return false;
  });
  return false;
}
