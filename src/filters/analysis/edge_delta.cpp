#include <algorithm>
#include <cstdint>
#include <vector>

#include "filters/analysis/edge_delta_kernels.h"
#include "filters/edge_frame.h"
#include "filters/filter_captions.h"

// Gradient magnitudes from kernels of a Gaussian-windowed sine, on a copy with a black
// border. Every product is divided (truncating) before it is added, so the sums are
// not separable and each tap is its own product.

namespace {

// Menus pass 2. A negative radius means no neighbours; taps farther out than the image
// is wide or high only ever read the black border, so they are dropped.
int32_t UsableRadius(const CImage& img, int32_t radius) {
  return std::clamp(radius, 0, std::max({img.Width(), img.Height(), 0}));
}

// The magnitude from the two gradients; beyond 255 on either axis it is 255 anyway.
int32_t Magnitude(const int32_t* root, int64_t gx, int64_t gy) {
  gx = std::clamp<int64_t>(gx, -256, 256);
  gy = std::clamp<int64_t>(gy, -256, 256);
  return root[std::min<int64_t>(gx * gx + gy * gy, kSquares255)];
}

}  // namespace

bool CImage::EdgeCoarse(double s0, double t0, double s1, double t1, int32_t radius) {
  const int32_t r = UsableRadius(*this, radius), taps = 2 * r + 1;
  const std::vector<int32_t> d = DeltaDerivativeKernel(s1, t1, r), g = DeltaSmoothingKernel(s0, t0, r);
  // xWeights[k][l] = D(l) G(k) for the gradient along the row, yWeights its transpose.
  std::vector<int64_t> xWeights(size_t(taps) * taps), yWeights(size_t(taps) * taps);
  for (int32_t k = 0; k < taps; ++k)
    for (int32_t l = 0; l < taps; ++l) {
      xWeights[size_t(k * taps + l)] = int64_t(d[size_t(l)]) * g[size_t(k)];
      yWeights[size_t(k * taps + l)] = int64_t(d[size_t(k)]) * g[size_t(l)];
    }
  const std::vector<int32_t> table = MagnitudeTable();
  const int64_t* wx = xWeights.data();
  const int64_t* wy = yWeights.data();
  const int32_t* root = table.data();
  constexpr const char* kCaption = FilterCaption("EdgeCoarse", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder::BlackAround(r), EdgeWalk::Rects,
                      PointRow([=](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        int64_t gx = 0, gy = 0;
                        for (int32_t k = 0; k < taps; ++k) {
                          const uint8_t* row = p + (k - r) * s - r * b;
                          for (int32_t l = 0; l < taps; ++l) {
                            const int64_t v = row[l * b];
                            gx += wx[k * taps + l] * v / 1048576;
                            gy += wy[k * taps + l] * v / 1048576;
                          }
                        }
                        return Magnitude(root, gx, gy);
                      }));
}

bool CImage::EdgeDetail(double s, double t, int32_t radius) {
  const int32_t r = UsableRadius(*this, radius), taps = 2 * r + 1;
  const std::vector<int32_t> kernel = DeltaDerivativeKernel(s, t, r);
  const std::vector<int32_t> table = MagnitudeTable();
  const int32_t* d = kernel.data();
  const int32_t* root = table.data();
  constexpr const char* kCaption = FilterCaption("EdgeDetail", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder::BlackAround(r), EdgeWalk::Rects,
                      PointRow([=](const uint8_t* p, ptrdiff_t b, ptrdiff_t stride) {
                        int64_t gx = 0, gy = 0;
                        for (int32_t k = 0; k < taps; ++k) {
                          gx += int64_t(d[k]) * p[(k - r) * b] / 1024;
                          gy += int64_t(d[k]) * p[(k - r) * stride] / 1024;
                        }
                        return Magnitude(root, gx, gy);
                      }));
}
