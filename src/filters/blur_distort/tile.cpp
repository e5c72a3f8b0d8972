// Glass tiles: in a frame turned round the image's middle both axes are bent by a
// tangent wave with the tile size as its period, so every tile magnifies or shrinks its
// own part of the picture; nine samples in a 3 x 3 pattern round each pixel.
#include <algorithm>
#include <cmath>

#include "filters/blur_distort/distortion_resampler.h"

namespace {

constexpr double kPi = 3.14159265358979;

// Nine positions round a pixel, centred on it like the resampler's four.
struct NineOffsets {
  double X[9], Y[9];
};

const NineOffsets& Offsets() {
  static const NineOffsets offsets = [] {
    NineOffsets o{};
    for (int k = 0; k < 9; ++k) {
      const double g = (k + 1) / 10.0;
      o.X[k] = 2 * g - std::nearbyint(2 * g);
      o.Y[k] = g - 0.5;
    }
    return o;
  }();
  return offsets;
}

}  // namespace

bool CImage::Tile(int32_t rotationAngle, int32_t squareSize, int32_t curvature) {
  const NineOffsets& o = Offsets();
  // Axis-aligned tiles at 180 degrees.
  const double alpha = double(Clamp<int64_t>(int64_t(rotationAngle) - 180, -180, 180)) * kPi / 180;
  const double sinA = std::sin(alpha), cosA = std::cos(alpha);
  const int32_t size = Clamp(squareSize, 1, 800), bend = Clamp(curvature, -100, 100);
  const double w = kPi / size, c = (bend < 0 ? -1.0 : 1.0) * bend * bend / 10;
  double cx = 0, cy = 0;
  auto prepare = [&] {
    cx = Width() / 2.0;
    cy = Height() / 2.0;
    return true;
  };
  auto map = [&](int32_t x, int32_t y, Distortion::Taps& taps) {
    taps.Count = 9;
    for (int32_t k = 0; k < 9; ++k) {
      const double b = (x - cx) + o.X[k], d = (y - cy) - o.Y[k];
      const double u = cosA * b + sinA * d, v = -sinA * b + cosA * d;
      const double bu = u + c * std::tan(w * u), bv = v + c * std::tan(w * v);
      taps.X[k] = cx + cosA * bu - sinA * bv;
      taps.Y[k] = cy + sinA * bu + cosA * bv;
    }
  };
  return Distortion::Resample<Distortion::Cells::Centred>(*this, "玻璃瓦片", prepare, map);
}
