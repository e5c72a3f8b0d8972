// Colour halftone: each colour byte screened on its own turned grid of dots whose size
// follows the darkness of the picture under the dot's centre; a dot's rim is one pixel
// of smooth falloff. The three angles screen bytes 0, 1 and 2 in that order.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

struct Screen {
  double S, C;
};

// Coverage of a pixel at distance d from a dot of radius r: 1 outside, 0 inside, a
// smooth step across the pixel at the rim.
double DotCoverage(double r, double d) {
  if (r < d) return 1.0;
  if (r >= d + 1) return 0.0;
  const double t = r - d;
  return 1 - t * t * (3 - 2 * t);
}

}  // namespace

bool CImage::ColorHalftone(int32_t dotRadius, int32_t cyanScreenAngle, int32_t magentaScreenAngle,
                           int32_t yellowScreenAngle) {
  return RunPixelFilter(*this, "彩色半调", [] {}, [&](int32_t bpp, const platform::Rect&) {
    // A radius below 1 has no grid to snap to; grey pictures have no colour to screen.
    if (dotRadius < 1 || bpp == 1) return;
    const double g = dotRadius * 2.0 * 1.414, half = g / 2;
    std::array<Screen, 3> screens{};
    const int32_t angles[3] = {cyanScreenAngle, magentaScreenAngle, yellowScreenAngle};
    for (int l = 0; l < 3; ++l) {
      const double a = angles[l] * std::numbers::pi / 180;
      screens[size_t(l)] = {std::sin(a), std::cos(a)};
    }
    std::array<double, 256> radius{};
    for (int v = 0; v < 256; ++v) radius[size_t(v)] = half * (1 - (v / 255.0) * (v / 255.0)) * 1.414;
    constexpr int32_t kCells[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const SourceCopy src = SourceCopy::Plain(*this);
    const int32_t w = Width(), h = Height();
    const int64_t stride = Stride();
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      uint8_t* p = Pointer() + y * stride + int64_t(x0) * bpp;
      for (int32_t x = x0; x <= x1; ++x, p += bpp) {
        const int32_t m = mask ? mask[x - x0] : 255;
        if (m == 0) continue;
        for (int l = 0; l < 3; ++l) {
          const Screen& s = screens[size_t(l)];
          double tx = s.C * x + s.S * y, ty = -s.S * x + s.C * y, mod = 0;
          CImage::ModuloReal(tx - half, g, mod);
          tx = tx - mod + half;
          CImage::ModuloReal(ty - half, g, mod);
          ty = ty - mod + half;
          double f = 1.0;
          for (const auto& cell : kCells) {
            const double cx = tx + cell[0] * g, cy = ty + cell[1] * g;
            const int32_t nx = int32_t(Clamp<int64_t>(RoundHalfEven64(s.C * cx - s.S * cy), 0, w - 1));
            const int32_t ny = int32_t(Clamp<int64_t>(RoundHalfEven64(s.S * cx + s.C * cy), 0, h - 1));
            const double r = radius[src.At(nx, ny)[l]];
            const double d = std::sqrt(double(y - ny) * (y - ny) + double(x - nx) * (x - nx));
            f = std::min(f, DotCoverage(r, d));
          }
          p[l] = MaskBlendReal(p[l], 255 * f, m);
        }
      }
    });
  });
}
