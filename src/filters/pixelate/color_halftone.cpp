// Colour halftone: each colour byte screened on its own turned grid of dots whose size
// follows the darkness of the picture under the dot's centre; a dot's rim is one pixel
// of smooth falloff. The three angles screen bytes 0, 1 and 2 in that order.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "filters/pixelate/color_halftone_lanes.h"
#include "filters/filter_captions.h"
#include "filters/lane_math.h"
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

// CImage::ModuloReal without the library call (the quotient is small here) and, where
// the product by 1 / b rounds like the quotient surely does, without the division.
double ModuloSmall(double a, double b, double inverse) {
  const double guess = a * inverse, q = RoundHalfEvenSmall(guess);
  const double r = a - (std::abs(guess - q) < 0.4999 ? q : RoundHalfEvenSmall(a / b)) * b;
  return r < 0 ? r + b : r;
}

// A pixel's place on a screen snapped to the centre of its cell, x and y in turn.
double Snap(double t, double half, double g, double inverseG) { return t - ModuloSmall(t - half, g, inverseG) + half; }

}  // namespace

halftone::HalftoneForms halftone::HalftoneFormsAt(Simd::Level level) {
  HalftoneForms forms;
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) forms.SnapFour = SnapFour;
#else
  (void)level;
#endif
  return forms;
}

void halftone::SnapPixels(const HalftoneForms& forms, double c, int32_t x, double rowTerm, double half, double g,
                          double inverseG, int32_t count, double* out) {
  if (forms.SnapFour && count == 4) return forms.SnapFour(c, x, rowTerm, half, g, inverseG, out);
  for (int32_t k = 0; k < count; ++k) out[k] = Snap(c * (x + k) + rowTerm, half, g, inverseG);
}

namespace {

// One of the five dots a pixel looks at: its centre on the picture and its radius, with
// squared distances beyond which the pixel surely lies outside (coverage 1) or surely
// inside the rim (coverage 0); between them the exact test decides.
struct Dot {
  int32_t X, Y;
  int64_t OutsideSq, InsideSq;  // whole squared distances: beyond, and below
  double R;
};

// The five dots of one screen cell, kept while consecutive pixels snap to its centre.
// The snapped centre of a pixel may differ from the kept one in its last bits; the dots
// stay the same while the difference, with room for the rounding of the turn back, is
// less than the margin, the least distance of a dot's unrounded position from a
// rounding boundary.
struct DotCell {
  double Tx = std::nan(""), Ty = 0, Margin = -1;
  Dot Dots[5];

  bool Holds(double tx, double ty, double slop) const {
    return std::abs(tx - Tx) + std::abs(ty - Ty) + slop < Margin;
  }
};

}  // namespace

bool CImage::ColorHalftone(int32_t dotRadius, int32_t cyanScreenAngle, int32_t magentaScreenAngle,
                           int32_t yellowScreenAngle) {
  return RunPixelFilter(*this, FilterCaption("ColorHalftone", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    // A radius below 1 has no grid to snap to; grey pictures have no colour to screen.
    if (dotRadius < 1 || bpp == 1) return;
    const double g = dotRadius * 2.0 * 1.414, half = g / 2, inverseG = 1 / g;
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
    // Far above the rounding error of the turn back (a few units in the last place of
    // the largest coordinate), twice: for the kept centre and for the pixel's.
    const double slop = 1e-14 * (2.0 * (double(w) + h) + 4 * g + 1);
    auto fillCell = [&](DotCell& cell, const Screen& s, int32_t l, double tx, double ty) {
      cell.Tx = tx, cell.Ty = ty, cell.Margin = 0.5;
      // Rounding without the library (the positions are far below 2^51).
      auto nearest = [&cell](double v) {
        const double r = RoundHalfEvenSmall(v);
        cell.Margin = std::min(cell.Margin, 0.5 - std::abs(v - r));
        return int64_t(r);
      };
      for (int32_t i = 0; i < 5; ++i) {
        const double cx = tx + kCells[i][0] * g, cy = ty + kCells[i][1] * g;
        Dot& dot = cell.Dots[i];
        dot.X = int32_t(Clamp<int64_t>(nearest(s.C * cx - s.S * cy), 0, w - 1));
        dot.Y = int32_t(Clamp<int64_t>(nearest(s.S * cx + s.C * cy), 0, h - 1));
        dot.R = radius[src.At(dot.X, dot.Y)[l]];
        // Margins far beyond the rounding of a square root keep the quick answers exact.
        // A squared distance within the picture stays below 2^62, so a dot's bounds are
        // held at that: the comparisons come out the same, and the conversion is defined.
        auto squared = [](double v) { return v < 0x1p62 ? int64_t(v) : int64_t(1) << 62; };
        dot.OutsideSq = squared(std::floor(dot.R * dot.R * (1 + 1e-9) + 1e-9));
        dot.InsideSq = dot.R > 1 ? squared(std::ceil((dot.R - 1) * (dot.R - 1) * (1 - 1e-9) - 1e-9)) : -1;
      }
    };
    const halftone::HalftoneForms forms = halftone::HalftoneFormsAt(Simd::Active());
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      DotCell cells[3];
      uint8_t* p = Pointer() + y * stride + int64_t(x0) * bpp;
      double rowTerms[3][2];
      for (int l = 0; l < 3; ++l) rowTerms[l][0] = screens[size_t(l)].S * y, rowTerms[l][1] = screens[size_t(l)].C * y;
      // Four pixels at a time: their snapped centres on each screen, then their dots.
      for (int32_t x4 = x0; x4 <= x1; x4 += 4) {
        const int32_t count = std::min(4, x1 - x4 + 1);
        double centres[3][2][4];
        for (int l = 0; l < 3; ++l) {
          const Screen& s = screens[size_t(l)];
          halftone::SnapPixels(forms, s.C, x4, rowTerms[l][0], half, g, inverseG, count, centres[l][0]);
          halftone::SnapPixels(forms, -s.S, x4, rowTerms[l][1], half, g, inverseG, count, centres[l][1]);
        }
        for (int32_t k = 0; k < count; ++k, p += bpp) {
          const int32_t x = x4 + k, m = mask ? mask[x - x0] : 255;
          if (m == 0) continue;
          for (int l = 0; l < 3; ++l) {
            const double tx = centres[l][0][k], ty = centres[l][1][k];
            DotCell& cell = cells[l];
            if (!cell.Holds(tx, ty, slop)) fillCell(cell, screens[size_t(l)], l, tx, ty);
            double f = 1.0;
            for (const Dot& dot : cell.Dots) {
              const int64_t dy = y - dot.Y, dx = x - dot.X, sq = dy * dy + dx * dx;
              if (sq > dot.OutsideSq) continue;
              if (sq < dot.InsideSq) {
                f = 0;
                break;
              }
              f = std::min(f, DotCoverage(dot.R, std::sqrt(double(sq))));
            }
            p[l] = MaskBlendReal(p[l], 255 * f, m);
          }
        }
      }
    });
  });
}
