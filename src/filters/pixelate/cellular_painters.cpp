// The painters of the cellular noise: crystals around hashed points, panes and dots on
// a turned grid. Each reads its colours from a copy of the pixels made before it writes,
// so its rows are independent and run in bands.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/pixelate/cellular.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "image/utility_color.h"

namespace {

constexpr uint32_t kSeedOffset = 1566083941u;
constexpr double kPi = 3.1415926;

// The nine sub-pixel offsets of a pixel near a crystal border: c = k / 10 for k = 1 .. 9,
// dx = 3c - floor(3c) - 0.5, dy = 0.5 - c.
struct SubPixel {
  double Dx, Dy;
};
const std::array<SubPixel, 9>& NineOffsets() {
  static const std::array<SubPixel, 9> offsets = [] {
    std::array<SubPixel, 9> o{};
    for (int k = 1; k <= 9; ++k) {
      const double c = k / 10.0;
      o[size_t(k - 1)] = {c * 3 - std::floor(c * 3) - 0.5, 0.5 - c};
    }
    return o;
  }();
  return offsets;
}

// Rounded to even and held to 0 .. n - 1; v stays within a few cells of the picture.
int32_t ClampedCoordinate(double v, int32_t n) {
  const double r = RoundHalfEvenSmall(v);
  return r < 0 ? 0 : (r > n - 1 ? n - 1 : int32_t(r));
}

}  // namespace

namespace {

// The hashed points of a crystal layout, one a cell: the fraction each adds to its cell's
// corner, for the 256 x 256 cells after which the hash repeats (row cellY & 255, column
// cellX & 255, the seed folded in). The sums come out as in TestCellFeaturePoint.
class CrystalPoints {
 public:
  CrystalPoints(const Cellular& cell, int32_t seed) : offsets_(size_t(256) * 256) {
    const auto& a = cell.HashTableA();
    const auto& b = cell.HashTableB();
    for (uint32_t r = 0; r < 256; ++r)
      for (uint32_t c = 0; c < 256; ++c) {
        const uint32_t h = (uint32_t(seed) ^ c) & 255u;
        offsets_[r * 256 + c] = {b[a[h] ^ r] * kOneIn255, a[b[h] ^ r] * kOneIn255};
      }
  }
  void PointOf(int32_t cellX, int32_t cellY, double& x, double& y) const {
    const Offset& o = offsets_[(uint32_t(cellY) & 255u) * 256 + (uint32_t(cellX) & 255u)];
    x = cellX + o.X;
    y = cellY + o.Y;
  }

 private:
  static constexpr double kOneIn255 = 0.00392156862745098;
  struct Offset {
    double X, Y;
  };
  std::vector<Offset> offsets_;
};

// The nine cells around a query's cell in the order the search tests them: its own,
// left, up, right, down, up-left, down-right, down-left, up-right.
constexpr int32_t kAround[9][2] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}};

// The nine points around a cell and the source pixels under them (`colourOf(x, y)`).
struct Neighbourhood {
  int32_t CellX = INT32_MIN, CellY = INT32_MIN;
  double X[9], Y[9];
  const uint8_t* Colour[9];
  template <class ColourOf>
  void Fill(const CrystalPoints& points, int32_t cx, int32_t cy, ColourOf&& colourOf) {
    if (cx == CellX && cy == CellY) return;
    CellX = cx, CellY = cy;
    for (int32_t i = 0; i < 9; ++i) {
      points.PointOf(cx + kAround[i][0], cy + kAround[i][1], X[i], Y[i]);
      Colour[i] = colourOf(X[i], Y[i]);
    }
  }
};

// The squared distances of the query to the nine points.
void DistancesOf(const Neighbourhood& n, double qx, double qy, double (&d)[9]) {
  for (int32_t i = 0; i < 9; ++i) d[i] = (n.X[i] - qx) * (n.X[i] - qx) + (n.Y[i] - qy) * (n.Y[i] - qy);
}

// What FindNearestFeaturePoints finds, from the nine distances: a neighbour cell is
// tried only while the nearest point so far lies farther than the cell's edge, so F2
// is the second nearest of the cells tried. The nearest point is the first of the nine
// at the least distance, tried or not (an untried cell holds no nearer point).
struct CrystalHit {
  double F1, F2;
  int32_t Nearest;
};
CrystalHit SearchNine(const double (&d)[9], int32_t cx, int32_t cy, double qx, double qy) {
  const double fx = qx - cx, fy = qy - cy;
  const double fx2 = fx * fx, fy2 = fy * fy, gx2 = (1 - fx) * (1 - fx), gy2 = (1 - fy) * (1 - fy);
  const double edge[9] = {0, fx2, fy2, gx2, gy2, fx2 + fy2, gy2 + gx2, fx2 + gy2, gx2 + fy2};
  double f1 = d[0], f2 = 1e300;
  int32_t nearest = 0;
  for (int32_t i = 1; i < 9; ++i) {
    const bool tried = edge[i] < f1, nearer = d[i] < f1;
    const double second = nearer ? f1 : (d[i] < f2 ? d[i] : f2);
    f2 = tried ? second : f2;
    nearest = tried && nearer ? i : nearest;
    f1 = tried && nearer ? d[i] : f1;
  }
  return {f1, f2, nearest};
}

// The first of the nine points at the least distance, among those `candidates` says may
// be it (a bit a point).
int32_t NearestAmong(const Neighbourhood& n, uint32_t candidates, double qx, double qy) {
  double best = 1e300;
  int32_t nearest = 0;
  for (; candidates != 0; candidates &= candidates - 1) {
    const int32_t i = std::countr_zero(candidates);
    const double d = (n.X[i] - qx) * (n.X[i] - qx) + (n.Y[i] - qy) * (n.Y[i] - qy);
    if (d < best) best = d, nearest = i;
  }
  return nearest;
}

}  // namespace

void Cellular::PaintCrystalize(CImage& img, int32_t cellSize, uint32_t tickCount) {
  const int32_t bpp = FilterBytesPerPixel(img);
  if (bpp == 0 || cellSize < 1) return;
  InitCellHashTables();
  const SourceCopy src = SourceCopy::Plain(img);
  // The sum wraps at 32 bits; only its low byte reaches the hash.
  const CrystalPoints points(*this, int32_t(tickCount + kSeedOffset));
  const double inv = 1.0 / cellSize, threshold = 2.0 / cellSize;
  // How far a sub-pixel sample lies from its pixel's query, in cell units, with room for
  // rounding: points farther than the nearest by twice this cannot be a sample's nearest.
  const double reach = 2 * std::sqrt(0.5 * 0.5 + 0.4 * 0.4) * inv * (1 + 1e-9) + 1e-12;
  const int32_t w = img.Width(), h = img.Height();
  const int64_t stride = img.Stride();
  auto colourOf = [&](double px, double py) {
    return src.At(ClampedCoordinate(cellSize * px, w), ClampedCoordinate(cellSize * py, h));
  };
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    Neighbourhood own, other;
    uint8_t* p = img.Pointer() + y * stride + int64_t(x0) * bpp;
    const double qy = y * inv;
    const int32_t cy = int32_t(FloorSmall(qy));
    for (int32_t x = x0; x <= x1; ++x, p += bpp) {
      const int32_t m = mask ? mask[x - x0] : 255;
      if (m == 0) continue;
      const double qx = x * inv;
      const int32_t cx = int32_t(FloorSmall(qx));
      own.Fill(points, cx, cy, colourOf);
      double d[9];
      DistancesOf(own, qx, qy, d);
      const CrystalHit hit = SearchNine(d, cx, cy, qx, qy);
      uint8_t out[4];
      if (std::sqrt(hit.F2) - std::sqrt(hit.F1) > threshold) {
        const uint8_t* c = own.Colour[hit.Nearest];
        for (int32_t k = 0; k < bpp; ++k) out[k] = c[k];
      } else {
        const double limit = (std::sqrt(hit.F1) + reach) * (std::sqrt(hit.F1) + reach);
        uint32_t candidates = 0;
        for (int32_t i = 0; i < 9; ++i) candidates |= uint32_t(d[i] <= limit) << i;
        int32_t sum[4] = {0, 0, 0, 0};
        for (const SubPixel& o : NineOffsets()) {
          const double sx = (x + o.Dx) * inv, sy = (y + o.Dy) * inv;
          const int32_t scx = int32_t(FloorSmall(sx)), scy = int32_t(FloorSmall(sy));
          const uint8_t* c;
          if (scx == cx && scy == cy) {
            c = own.Colour[NearestAmong(own, candidates, sx, sy)];
          } else {
            other.Fill(points, scx, scy, colourOf);
            c = other.Colour[NearestAmong(other, 511u, sx, sy)];
          }
          if (bpp == 4) {
            for (int32_t k = 0; k < 3; ++k) sum[k] += c[k] * c[3];
            sum[3] += c[3];
          } else {
            for (int32_t k = 0; k < bpp; ++k) sum[k] += c[k];
          }
        }
        if (bpp == 4) {
          if (sum[3] == 0) continue;  // nine clear samples leave the pixel as it was
          for (int32_t k = 0; k < 3; ++k) out[k] = uint8_t(sum[k] / sum[3]);
          out[3] = uint8_t(sum[3] / 9);
        } else {
          for (int32_t k = 0; k < bpp; ++k) out[k] = uint8_t(sum[k] / 9);
        }
      }
      for (int32_t k = 0; k < bpp; ++k) p[k] = BlendByMask(p[k], out[k], m);
    }
  });
}

namespace {

// What a grid painter mixes with the colour of the nearest point.
enum class EdgeColour { Background, MeanOfTwo, Second };

struct GridPaint {
  int32_t CellSize = 1;
  double CosA = 1, SinA = 0;
  uint8_t Back[3] = {0, 0, 0};  // blue, green, red; Back[0] the level on grey images
  EdgeColour Edge = EdgeColour::Background;
};

GridPaint GridPaintOf(int32_t cellSize, int32_t angle, COLORREF backColor) {
  GridPaint g;
  g.CellSize = cellSize;
  g.CosA = std::cos(angle / 180.0 * kPi);
  g.SinA = std::sin(angle / 180.0 * kPi);
  int32_t r = 0, gr = 0, b = 0;
  Utility::SplitRgb(backColor, r, gr, b);
  g.Back[0] = uint8_t(b), g.Back[1] = uint8_t(gr), g.Back[2] = uint8_t(r);
  return g;
}

// The pixel under a found point: the point turned back into image coordinates, then
// wrapped into the image, so a turned grid takes the colours under its own cells.
const uint8_t* GridSample(const SourceCopy& src, const GridPaint& g, const CellPoint& p, int32_t w, int32_t h) {
  const double x = g.CellSize * (p.X * g.CosA - p.Y * g.SinA);
  const double y = g.CellSize * (p.X * g.SinA + p.Y * g.CosA);
  auto rounded = [](double v) { return std::fabs(v) < 1e15 ? int64_t(RoundHalfEvenSmall(v)) : RoundHalfEven64(v); };
  return src.At(Cellular::WrapCoordinate(rounded(x), w), Cellular::WrapCoordinate(rounded(y), h));
}

// The walk both grid painters share: weight(d1, d2) is the share of the nearest point's
// colour, the rest goes to the edge colour.
template <class Weight>
void PaintGrid(const Cellular& cell, CImage& img, const GridPaint& g, Weight&& weight) {
  const int32_t bpp = FilterBytesPerPixel(img);
  if (bpp == 0) return;
  const int32_t channels = bpp == 1 ? 1 : 3;
  const SourceCopy src = SourceCopy::Plain(img);
  const int32_t w = img.Width(), h = img.Height();
  const int64_t stride = img.Stride();
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    CellNearest nearest{};
    uint8_t* p = img.Pointer() + y * stride + int64_t(x0) * bpp;
    for (int32_t x = x0; x <= x1; ++x, p += bpp) {
      const int32_t m = mask ? mask[x - x0] : 255;
      if (m == 0) continue;
      cell.SearchGrid(x, y, g.CellSize, g.CosA, g.SinA, nearest);
      const double f = weight(nearest[0].Distance, nearest[1].Distance);
      const uint8_t* c1 = GridSample(src, g, nearest[0], w, h);
      const uint8_t* c2 = g.Edge == EdgeColour::Background ? nullptr : GridSample(src, g, nearest[1], w, h);
      for (int32_t k = 0; k < channels; ++k) {
        int32_t edge = g.Back[k];
        if (g.Edge == EdgeColour::MeanOfTwo) edge = (c1[k] + c2[k]) / 2;
        if (g.Edge == EdgeColour::Second) edge = c2[k];
        p[k] = MaskBlendReal(p[k], (1 - f) * edge + f * c1[k], m);
      }
    }
  });
}

double SmoothStep01(double t) { return t * t * (3 - 2 * t); }

}  // namespace

void Cellular::PaintStainedGlass(CImage& img, int32_t cellSize, double edgeThickNess, double randomNess,
                                 int32_t angle, bool fadeEdge, int32_t gridType, COLORREF backColor) {
  if (cellSize < 1 || FilterBytesPerPixel(img) == 0) return;
  SetGridType(gridType);
  SetRandomNess(randomNess);
  GridPaint g = GridPaintOf(cellSize, angle, backColor);
  if (img.PixelFormat() == PixelFormat8bppGray) g.Back[0] = uint8_t((g.Back[2] + 2 * g.Back[1] + g.Back[0]) / 4);
  g.Edge = fadeEdge ? EdgeColour::MeanOfTwo : EdgeColour::Background;
  if (randomNess != 0) {
    // U and V are linear in x and y, so their extremes over the image lie at its corners.
    double minU = 1e9, maxU = -1e9, minV = 1e9, maxV = -1e9;
    for (int32_t y : {0, img.Height() - 1})
      for (int32_t x : {0, img.Width() - 1}) {
        const double u = x * g.CosA + y * g.SinA, v = y * g.CosA - x * g.SinA;
        minU = std::min(minU, u), maxU = std::max(maxU, u);
        minV = std::min(minV, v), maxV = std::max(maxV, v);
      }
    auto cellOf = [&](double t, int32_t margin) { return int32_t(std::trunc(t / cellSize)) + margin; };
    BuildJitter(cellOf(minU, -2), cellOf(maxU, 2), cellOf(minV, -2), cellOf(maxV, 2));
  }
  PaintGrid(*this, img, g, [&](double d1, double d2) {
    const double gap = d2 - d1;
    return gap < edgeThickNess ? SmoothStep01(gap / edgeThickNess) : 1.0;
  });
}

void Cellular::PaintPointillize(CImage& img, int32_t cellSize, double edgeThickNess, double fuzzyNess, int32_t angle,
                                bool fadeEdge, int32_t gridType, COLORREF backColor) {
  if (cellSize < 1 || FilterBytesPerPixel(img) == 0) return;
  SetGridType(gridType);
  SetRandomNess(0);
  GridPaint g = GridPaintOf(cellSize, angle, backColor);
  // Grey images take the blue component as the background level: Back[0] already is.
  if (fadeEdge) {
    g.Edge = EdgeColour::Second;
    PaintGrid(*this, img, g, [](double d1, double d2) { return d2 > 0 ? (d1 * 0.5) / d2 : 0.5; });
    return;
  }
  PaintGrid(*this, img, g, [&](double d1, double) {
    if (d1 < edgeThickNess) return 1.0;
    if (edgeThickNess + fuzzyNess < d1) return 0.0;
    // A rim of no width at exactly the dot's radius: outside.
    if (!(fuzzyNess > 0)) return 0.0;
    return 1 - SmoothStep01((d1 - edgeThickNess) / fuzzyNess);
  });
}
