// Illusion: every pixel is mixed with the pixel D away in a direction that turns with
// its angle around the centre (plus pi / Division); the mix grows from nothing at the
// centre to a full replacement R away, R being half the work box's diagonal.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

constexpr double kTurn = 6.28318530717958;
constexpr double kHalfTurn = 3.14159265358979;
constexpr int32_t kSteps = 32768;  // table entries a turn

// atan2(dy, dx) by cases, with the truncated pi of the angle's definition.
double Angle(double dx, double dy) {
  constexpr double pi = 3.1415926535897;
  if (dx > 0) return dy == 0 ? 0.0 : std::atan(dy / dx);
  if (dx == 0) return dy > 0 ? pi / 2 : (dy < 0 ? -pi / 2 : 0.0);
  if (dy == 0) return pi;
  return (dy > 0 ? 1.0 : -1.0) * (pi - std::atan(std::abs(dy) / std::abs(dx)));
}

}  // namespace

bool CImage::Illusion(int32_t& division, int32_t& centerX, int32_t& centerY) {
  return RunPixelFilter(*this, "幻象", [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const double dw = double(box.Right) - box.Left, dh = double(box.Bottom) - box.Top;
    const int32_t r = RoundHalfEven(std::sqrt(dw * dw + dh * dh) / 2);
    // No turn without a division, and no distance to normalise by under a box of one or
    // two pixels: the picture stays as it is.
    if (division == 0 || r == 0) return;
    const int32_t d = r / 2;
    const double phi = kHalfTurn / division;
    std::vector<double> cosines(kSteps + 1), sines(kSteps + 1);
    for (int32_t k = 0; k <= kSteps; ++k) {
      const double a = (double(k) / kSteps) * kTurn;
      cosines[size_t(k)] = std::cos(a);
      sines[size_t(k)] = std::sin(a);
    }
    const SourceCopy src = SourceCopy::Plain(*this);
    const int32_t channels = std::min(bpp, 3), w = Width(), h = Height();
    ForEachSelectedPixel(*this, bpp, [&](int32_t x, int32_t y, uint8_t* px, int32_t m) {
      const double dx = (double(x) - centerX) / r, dy = (double(y) - centerY) / r;
      const double theta = Angle(dx, dy) + phi;
      const double weight = std::min(256.0, 256 * std::sqrt(dx * dx + dy * dy));
      // Every value rounded here stays small: no library call is needed to round it.
      double wrapped = theta - FloorSmall(theta * 0.1591549430918955) * kTurn;
      if (wrapped < 0) wrapped += kTurn;
      const size_t k = size_t(std::clamp(int32_t(RoundHalfEvenSmall(wrapped * 5215.189175235232)), 0, kSteps));
      const int32_t sx = std::clamp(int32_t(RoundHalfEvenSmall(x - d * cosines[k])), 0, w - 1);
      const int32_t sy = std::clamp(int32_t(RoundHalfEvenSmall(y - d * sines[k])), 0, h - 1);
      const uint8_t* s = src.At(sx, sy);
      for (int32_t c = 0; c < channels; ++c) {
        const int32_t v = int32_t(RoundHalfEvenSmall(s[c] * weight + (256 - weight) * px[c])) / 256;
        px[c] = BlendByMask(px[c], v, m);
      }
    });
  });
}
