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

// atan(q) for q >= 0 within 1e-11: the arc tangent of the nearest of eight points in
// [0, 1] plus a short series in the remainder (|z| <= 1/16), and pi / 2 - atan(1 / q)
// above 1. Used only where the turn it gives is far from a step of the table.
class QuickArcTangent {
 public:
  QuickArcTangent() {
    for (int32_t i = 0; i < 8; ++i) at_[i] = std::atan((i + 0.5) / 8);
  }
  double operator()(double q) const { return q <= 1 ? Unit(q) : 1.5707963267948966 - Unit(1 / q); }

 private:
  double Unit(double t) const {
    const int32_t i = std::min(int32_t(t * 8), 7);
    const double c = (i + 0.5) / 8, z = (t - c) / (1 + t * c), z2 = z * z;
    return at_[i] + z * (1 - z2 * (1.0 / 3 - z2 * (1.0 / 5 - z2 * (1.0 / 7))));
  }
  double at_[8];
};

// Angle() with the quick arc tangent.
double QuickAngle(const QuickArcTangent& arc, double dx, double dy) {
  constexpr double pi = 3.1415926535897;
  if (dx > 0) return dy == 0 ? 0.0 : (dy > 0 ? arc(dy / dx) : -arc(-dy / dx));
  if (dx == 0) return dy > 0 ? pi / 2 : (dy < 0 ? -pi / 2 : 0.0);
  if (dy == 0) return pi;
  return (dy > 0 ? 1.0 : -1.0) * (pi - arc(std::abs(dy) / std::abs(dx)));
}

// The table step of a turn: theta wrapped into one turn, scaled to the table and rounded.
// `Sure` is false where theta lies so near a wrap or a rounding step that an angle
// within 1e-11 of it might fall on the other side.
struct TableStep {
  size_t K;
  bool Sure;
};
TableStep StepOf(double theta) {
  const double turns = theta * 0.1591549430918955;
  double wrapped = theta - FloorSmall(turns) * kTurn;
  if (wrapped < 0) wrapped += kTurn;
  const double scaled = wrapped * 5215.189175235232, rounded = RoundHalfEvenSmall(scaled);
  const bool sure = std::abs(turns - RoundHalfEvenSmall(turns)) > 1e-9 && std::abs(scaled - rounded) < 0.4999;
  return {size_t(std::clamp(int32_t(rounded), 0, kSteps)), sure};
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
    const QuickArcTangent arc;
    const int32_t channels = std::min(bpp, 3), w = Width(), h = Height();
    ForEachSelectedPixel(*this, bpp, [&](int32_t x, int32_t y, uint8_t* px, int32_t m) {
      const double dx = (double(x) - centerX) / r, dy = (double(y) - centerY) / r;
      const double weight = std::min(256.0, 256 * std::sqrt(dx * dx + dy * dy));
      // Every value rounded here stays small: no library call is needed to round it.
      TableStep step = StepOf(QuickAngle(arc, dx, dy) + phi);
      if (!step.Sure) step = StepOf(Angle(dx, dy) + phi);
      const size_t k = step.K;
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
