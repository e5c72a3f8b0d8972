// Rectangular to polar coordinates and back, over the bounding box of the selection:
// wrapping, a column becomes the angle round the box's centre and a row the distance
// from it; unwrapping, an output column is an angle and an output row a radius.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/blur_distort/distortion_resampler.h"

namespace {

constexpr double kPi = 3.1415926, kInvTurn = 0.159154945806786;

// Clockwise from straight up, chosen by the integer position against the centre (the
// samples of one pixel fall in one quadrant).
double AngleFromUp(int32_t x, int32_t y, int32_t cx, int32_t cy, double dx, double dy) {
  if (x >= cx) {
    if (y > cy) return kPi - std::atan(dx / dy);
    if (y < cy) return std::atan(-dx / dy);
    return kPi / 2;
  }
  if (y < cy) return 6.2831852 - std::atan(dx / dy);
  if (y > cy) return std::atan(-dx / dy) + kPi;
  return 4.7123889;
}

}  // namespace

bool CImage::Polar(int32_t angle, bool rectangularToPolar) {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  int32_t l = 0, t = 0, cx = 0, cy = 0, rx = 0, ry = 0, ws = 0, m = 0;
  const double theta0 = (double(angle) + 270) / 180 * kPi;
  // Unwrapping, the angle of a sample depends on its column alone: its cosine and sine
  // are made once per column and offset, four to a column.
  std::vector<double> columnCos, columnSin;
  auto prepare = [&] {
    const platform::Rect box = WorkBoxOf(*this);
    l = box.Left, t = box.Top;
    cx = RoundHalfEven((box.Left + box.Right) / 2.0);
    cy = RoundHalfEven((box.Top + box.Bottom) / 2.0);
    rx = (box.Right - box.Left) / 2;
    ry = (box.Bottom - box.Top) / 2;
    ws = box.Right - box.Left;
    m = std::max(cx, cy);
    if (!rectangularToPolar && ws != 0) {
      columnCos.resize(size_t(ws + 1) * 4);
      columnSin.resize(size_t(ws + 1) * 4);
      for (int32_t x = l; x <= box.Right; ++x)
        for (int32_t i = 0; i < 4; ++i) {
          const double phi = (x + o.X[i] - l) * 6.28318530717959 / ws + theta0;
          columnCos[size_t(x - l) * 4 + size_t(i)] = std::cos(phi);
          columnSin[size_t(x - l) * 4 + size_t(i)] = std::sin(phi);
        }
    }
    // A box one pixel wide has no angle to spread, one at the origin no radius to
    // normalise: both leave the picture as it is.
    return ws != 0 && m != 0;
  };
  auto toPolar = [&](int32_t x, int32_t y, Distortion::Taps& taps) {
    taps.Count = 4;
    for (int32_t i = 0; i < 4; ++i) {
      const double dx = (x - cx) + o.X[i], dy = (y - cy) - o.Y[i];
      double a = AngleFromUp(x, y, cx, cy, dx, dy) + theta0;
      a -= 2 * kPi * std::floor(a * kInvTurn);
      taps.X[i] = l + (ws - 1) * kInvTurn * a;
      taps.Y[i] = t + 2 * std::sqrt((dx * cy) * (dx * cy) + (dy * cx) * (dy * cx)) / m;
    }
  };
  auto toRectangular = [&](int32_t x, int32_t y, Distortion::Taps& taps) {
    taps.Count = 4;
    const double* c = &columnCos[size_t(x - l) * 4];
    const double* s = &columnSin[size_t(x - l) * 4];
    for (int32_t i = 0; i < 4; ++i) {
      const double v = y - o.Y[i];
      taps.X[i] = l + rx + 0.5 * v * c[i];
      taps.Y[i] = t + ry - 0.5 * v * s[i];
    }
  };
  auto map = [&](int32_t x, int32_t y, Distortion::Taps& taps) {
    if (rectangularToPolar) toPolar(x, y, taps);
    else toRectangular(x, y, taps);
  };
  return Distortion::Resample<Distortion::Cells::Centred>(*this, "极坐标", prepare, map);
}
