// Glass tiles: in a frame turned round the image's middle both axes are bent by a
// tangent wave with the tile size as its period, so every tile magnifies or shrinks its
// own part of the picture; nine samples in a 3 x 3 pattern round each pixel.
//
// The two tangents of every sample dominate the cost. In wide lanes they are built by the
// addition formula from a tangent of the sample's column and one of its row (the
// argument is the sum of a column's and a row's term), with a known error bound; a
// sample whose source position lies so near a cell or fraction boundary that the library
// tangent could decide otherwise (or whose tangent is too near a pole for the bound) is
// made again with the library tangent, so the bytes are those of the library tangent
// everywhere. The nine bilinear sums of a pixel run in the lanes too, in integers.
#include <algorithm>
#include <cmath>

#include "filters/distortion_resampler.h"
#include "filters/distortion/sample_cells.h"
#include "filters/distortion/tile_lanes.h"
#include "filters/filter_captions.h"
#include "filters/pixel_size.h"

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

// The column tangents of a picture `width` wide, made only for the lanes. Every argument
// is at most |W| (Cx + Cy + 1); a sample's, its column's and its row's are each rounded
// once or twice, which keeps the sum within 4.5e-16 of that from the sample's own.
TapTangents MakeTapTangents(const TileMap& m, int32_t width, bool lanes) {
  TapTangents t;
  if (!lanes) return t;
  const NineOffsets& o = Offsets();
  t.Width = width;
  t.U.resize(size_t(kTaps) * size_t(width));
  t.V.resize(t.U.size());
  for (int32_t k = 0; k < kTaps; ++k)
    for (int32_t x = 0; x < width; ++x) {
      const double b = (x - m.Cx) + o.X[k];
      t.U[size_t(k) * size_t(width) + size_t(x)] = std::tan(m.W * (m.CosA * b));
      t.V[size_t(k) * size_t(width) + size_t(x)] = std::tan(m.W * (-m.SinA * b));
    }
  t.ArgError = 4e-15 * std::fabs(m.W) * (m.Cx + m.Cy + 2);
  return t;
}

// The row tangents of every tap of row y, for the lanes: tan(W * SinA * d) and
// tan(W * CosA * d).
struct RowTangents {
  double U[kTaps], V[kTaps];
};

RowTangents MakeRowTangents(const TileMap& m, const TapTangents& t, int32_t y) {
  RowTangents r{};
  if (t.Width == 0) return r;
  const NineOffsets& o = Offsets();
  for (int32_t k = 0; k < kTaps; ++k) {
    const double d = (y - m.Cy) - o.Y[k];
    r.U[k] = std::tan(m.W * (m.SinA * d));
    r.V[k] = std::tan(m.W * (m.CosA * d));
  }
  return r;
}

// The nine samples of pixels x0 .. x0 + n - 1 of row y, tap k of pixel j at k * n + j.
template <int kBpp>
void PutChunk(const TileForms<kBpp>& forms, Cells& cells, const Distortion::Source& src, const TileMap& m,
              const TapTangents& t, const RowTangents& r, int32_t y, int32_t x0, int32_t n) {
  const NineOffsets& o = Offsets();
  for (int32_t k = 0; k < kTaps; ++k) {
    const double d = (y - m.Cy) - o.Y[k];
    int32_t j = 0;
    // The column tangents are made where the 256-bit form serves.
    if (t.Width > 0 && n >= 4) {
      const size_t column = size_t(k) * size_t(t.Width) + size_t(x0);
      if (forms.PutEight)
        for (; j + 8 <= n; j += 8)
          forms.PutEight(cells, k * n + j, src, m, x0 + j, o.X[k], d, &t.U[column + size_t(j)],
                         &t.V[column + size_t(j)], r.U[k], r.V[k], t.ArgError);
      for (; j + 4 <= n; j += 4)
        forms.PutFour(cells, k * n + j, src, m, x0 + j, o.X[k], d, &t.U[column + size_t(j)], &t.V[column + size_t(j)],
                      r.U[k], r.V[k], t.ArgError);
    }
    for (; j < n; ++j) {
      double sx, sy;
      m.Source((x0 + j - m.Cx) + o.X[k], d, sx, sy);
      cells.Put(k * n + j, src, sx, sy);
    }
  }
}

// Adds the nine samples of pixel j of a chunk n wide to acc.
template <int kBpp>
void AddNine(const TileForms<kBpp>& forms, const Cells& cells, const Distortion::Source& src, int32_t j, int32_t n,
             int32_t* acc) {
  if (forms.AddNine) return forms.AddNine(cells, src, j, n, acc);
  for (int32_t k = 0; k < kTaps; ++k) cells.template Add<kBpp>(src, k * n + j, 1, acc);
}

template <int kBpp>
void TileRows(CImage& img, const Distortion::Source& src, const TileMap& m) {
  const TileForms<kBpp> forms = TileFormsAt<kBpp>(Simd::Active());
  const TapTangents t = MakeTapTangents(m, img.Width(), forms.PutFour != nullptr);
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    thread_local Cells cells;
    const RowTangents r = MakeRowTangents(m, t, y);
    for (int32_t first = x0; first <= x1; first += kChunk) {
      const int32_t n = std::min(kChunk, x1 - first + 1);
      PutChunk(forms, cells, src, m, t, r, y, first, n);
      for (int32_t j = 0; j < n; ++j, out += kBpp) {
        if (j + kAhead < n)
          for (int32_t k = 0; k < kTaps; ++k) cells.Prefetch(src, k * n + j + kAhead);
        int32_t acc[kBpp] = {};
        AddNine<kBpp>(forms, cells, src, j, n, acc);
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
  return RunPixelFilter(*this, FilterCaption("Tile", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    m.Cx = Width() / 2.0;
    m.Cy = Height() / 2.0;
    const Distortion::Source src(*this);
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { TileRows<kBpp>(*this, src, m); });
  });
}
