// Mirrored copies of one wedge round a centre: the direction of each pixel is folded by
// a triangle wave with one period a side into a wedge of one radian, the distance too
// when a radius is given; far points repeat the edge or wrap round the image. One
// sample per pixel.
#include <cmath>

#include "filters/distortion_resampler.h"
#include "filters/filter_captions.h"

namespace {

constexpr double kPi = 3.1415926;

// The fractional part of u folded into 0 .. 1 and back: 0 at whole numbers, 1 halfway.
double Fold(double u) {
  double v = u - std::nearbyint(u);
  if (v < 0) v += 1;
  return v < 0.5 ? 2 * v : 2 * (1 - v);
}

// Wraps a coordinate that left the image by whole image sizes (the last column taken
// for the first one to the left); positions no integer holds are left to the clamp.
double Wrap(double s, int32_t size) {
  if (!(s >= size || s < 0) || !(std::fabs(s) < 1e18)) return s;
  const double shifted = s - double(size) * double(RoundHalfEven64(s) / size);
  return s < 0 ? shifted + (size - 1) : shifted;
}

}  // namespace

bool CImage::Kaleidoscope(int32_t sides, int32_t rotateAngle, int32_t radius, int32_t edge, int32_t centerX,
                          int32_t centerY) {
  const Distortion::TurnTable& turn = Distortion::TurnTable::Get();
  const double cx = centerX, cy = centerY, r0 = rotateAngle / 180.0 * kPi;
  auto map = [&](int32_t x, int32_t y, Distortion::Taps& taps) {
    const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
    // Whatever the number of sides, the fold lands in 0 .. 1, used as radians.
    const double a = Fold((std::atan2(dy, dx) - r0) / kPi * 0.5 * sides);
    double t = d;
    if (radius != 0) {
      const double span = radius / turn.Cos[size_t(Distortion::TurnTable::IndexOf(a))];
      t = Fold(d / span) * span;
    }
    const size_t n = size_t(Distortion::TurnTable::IndexOf(a + r0));
    taps.Count = 1;
    taps.X[0] = t * turn.Cos[n] + cx;
    taps.Y[0] = t * turn.Sin[n] + cy;
    if (edge != 0) {
      taps.X[0] = Wrap(taps.X[0], Width());
      taps.Y[0] = Wrap(taps.Y[0], Height());
    }
  };
  constexpr const char* kCaption = FilterCaption("Kaleidoscope", CaptionAt::Operation);
  return Distortion::Resample<Distortion::Cells::Centred>(*this, kCaption, [] { return true; }, map);
}
