// Glass tiles: in a frame turned round the image's middle both axes are bent by a
// tangent wave with the tile size as its period, so every tile magnifies or shrinks its
// own part of the picture; nine samples in a 3 x 3 pattern round each pixel.
//
// The two tangents of every sample dominate the cost. In wide lanes they are taken from
// a short series with a known error bound; a sample whose source position lies so near
// a cell or fraction boundary that the library tangent could decide otherwise (or whose
// argument lies outside the series' range) is made again with the library tangent, so
// the bytes are those of the library tangent everywhere.
#include <algorithm>
#include <cmath>

#include "filters/blur_distort/distortion_resampler.h"
#include "filters/blur_distort/sample_cells.h"
#include "filters/blur_distort/tile_lanes.h"

namespace {

using namespace glasstile;

constexpr double kPi = 3.14159265358979;
// How many pixels ahead the source cells are asked for.
constexpr int32_t kAhead = 2;

// Nine positions round a pixel, centred on it like the resampler's four.
struct NineOffsets {
  double X[kTaps], Y[kTaps];
};

const NineOffsets& Offsets() {
  static const NineOffsets offsets = [] {
    NineOffsets o{};
    for (int k = 0; k < kTaps; ++k) {
      const double g = (k + 1) / 10.0;
      o.X[k] = 2 * g - std::nearbyint(2 * g);
      o.Y[k] = g - 0.5;
    }
    return o;
  }();
  return offsets;
}

// The nine samples of pixels x0 .. x0 + n - 1 of row y, tap k of pixel j at k * n + j.
void PutChunk(Cells& cells, const Distortion::Source& src, const TileMap& m, int32_t y, int32_t x0, int32_t n) {
  const NineOffsets& o = Offsets();
  for (int32_t k = 0; k < kTaps; ++k) {
    const double d = (y - m.Cy) - o.Y[k];
    int32_t j = 0;
#ifdef TL_HAVE_LANES
    if (Distortion::HasSampleLanes())
      for (; j + 4 <= n; j += 4) PutFourWide(cells, k * n + j, src, m, x0 + j, o.X[k], d);
#endif
    for (; j < n; ++j) {
      double sx, sy;
      m.Source((x0 + j - m.Cx) + o.X[k], d, sx, sy);
      cells.Put(k * n + j, src, sx, sy);
    }
  }
}

template <int kBpp>
void TileRows(CImage& img, const Distortion::Source& src, const TileMap& m) {
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    thread_local Cells cells;
    for (int32_t first = x0; first <= x1; first += kChunk) {
      const int32_t n = std::min(kChunk, x1 - first + 1);
      PutChunk(cells, src, m, y, first, n);
      for (int32_t j = 0; j < n; ++j, out += kBpp) {
        if (j + kAhead < n)
          for (int32_t k = 0; k < kTaps; ++k) cells.Prefetch(src, k * n + j + kAhead);
        int32_t acc[kBpp] = {};
        for (int32_t k = 0; k < kTaps; ++k) cells.template Add<kBpp>(src, k * n + j, 1, acc);
        for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(acc[c] / kTaps);
      }
    }
  });
}

}  // namespace

bool CImage::Tile(int32_t rotationAngle, int32_t squareSize, int32_t curvature) {
  // Axis-aligned tiles at 180 degrees.
  const double alpha = double(Clamp<int64_t>(int64_t(rotationAngle) - 180, -180, 180)) * kPi / 180;
  const int32_t size = Clamp(squareSize, 1, 800), bend = Clamp(curvature, -100, 100);
  TileMap m{};
  m.SinA = std::sin(alpha);
  m.CosA = std::cos(alpha);
  m.W = kPi / size;
  m.C = (bend < 0 ? -1.0 : 1.0) * bend * bend / 10;
  return RunPixelFilter(*this, "玻璃瓦片", [] {}, [&](int32_t bpp, const platform::Rect&) {
    m.Cx = Width() / 2.0;
    m.Cy = Height() / 2.0;
    const Distortion::Source src(*this);
    if (bpp == 3) TileRows<3>(*this, src, m);
    else if (bpp == 4) TileRows<4>(*this, src, m);
    else TileRows<1>(*this, src, m);
  });
}
