#include "filters/render/plasma_subdivision.h"

#include <algorithm>
#include <cmath>

#include "base/pixel_math.h"

namespace plasma {

namespace {

constexpr int32_t kRestartAfter = 9900;

template <int32_t C>
struct Corners {
  int32_t TL[C], BL[C], TR[C], BR[C];
};

// The displacements of level `scale`: u = round(Turbulence x 64) \\ scale, and for each
// table entry t the offset (2u + 1) t \\ 256 - u, which lies within -u .. u.
void PrepareLevel(PlasmaWalk& w, int32_t scale) {
  w.Level = scale;
  const int64_t u = w.Turbulence64 / scale;
  w.Displaces = u >= 1;
  w.Displacement.resize(w.Table.size());
  for (size_t k = 0; k < w.Table.size(); ++k)
    w.Displacement[k] = w.Displaces ? int32_t(((2 * u + 1) * w.Table[k]) / 256 - u) : 0;
}

// Sets point (x, y) to avg(c) plus the displacement from the table, channel by channel;
// the running index moves on only where there is a displacement.
template <int32_t C, class Avg>
void SetPoint(PlasmaWalk& w, int32_t x, int32_t y, Avg&& avg) {
  uint8_t* p = w.Pixels.At(x, y);
  const int32_t* d = w.Displacement.data() + w.K;
  for (int32_t c = 0; c < C; ++c) p[c] = ClampToByte(avg(c) + d[c]);
  if (w.Displaces) w.K += C;
}

template <int32_t C>
void Seed(PlasmaWalk& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
  // The bottom-left corner is not among them: it keeps the pixel it had.
  const int32_t points[8][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {xm, ym}, {x1, ym}, {x2, ym}, {xm, y1}, {xm, y2}};
  for (const auto& pt : points) {
    uint8_t* p = w.Pixels.At(pt[0], pt[1]);
    for (int32_t c = 0; c < C; ++c) p[c] = uint8_t(w.Table[size_t(w.K + c)]);
    w.K += C;
  }
}

template <int32_t C>
bool Midpoints(PlasmaWalk& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t scale) {
  if (x1 == x2 && y1 == y2) return false;
  const int32_t xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
  Corners<C> k;
  const uint8_t *tl = w.Pixels.At(x1, y1), *bl = w.Pixels.At(x1, y2), *tr = w.Pixels.At(x2, y1),
                *br = w.Pixels.At(x2, y2);
  for (int32_t c = 0; c < C; ++c) k.TL[c] = tl[c], k.BL[c] = bl[c], k.TR[c] = tr[c], k.BR[c] = br[c];
  if (w.Level != scale || w.Displacement.empty()) PrepareLevel(w, scale);
  if (xm != x1 || xm != x2) {
    SetPoint<C>(w, x1, ym, [&](int32_t c) { return (k.TL[c] + k.BL[c]) / 2; });
    if (x1 != x2) SetPoint<C>(w, x2, ym, [&](int32_t c) { return (k.TR[c] + k.BR[c]) / 2; });
  }
  if (ym != y1 || ym != y2) {
    if (ym != y2 || xm != x1) SetPoint<C>(w, xm, y2, [&](int32_t c) { return (k.BL[c] + k.BR[c]) / 2; });
    if (y1 != y2) SetPoint<C>(w, xm, y1, [&](int32_t c) { return (k.TL[c] + k.TR[c]) / 2; });
  }
  if (x1 != x2 || y1 != y2)
    SetPoint<C>(w, xm, ym, [&](int32_t c) { return (k.TL[c] + k.BL[c] + k.TR[c] + k.BR[c]) / 4; });
  if (w.K > kRestartAfter) w.K = 0;
  return x2 - x1 < 3 && y2 - y1 < 3;
}

// Asks for the rows of box (x1, y1)-(x2, y2) ahead of its walk. The deep levels visit
// the boxes in a quadrant order that the processor's own prefetching does not follow, so
// each new row of a box would otherwise be a wait for memory.
constexpr int32_t kPrefetchDepth = 4;
void PrefetchBox(const PlasmaPixels& px, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t bytes = int64_t(x2 - x1 + 1) * px.Bpp;
  for (int32_t y = y1; y <= y2; ++y) {
    const uint8_t* row = px.At(x1, y);
    for (int64_t b = 0; b < bytes + 63; b += 64) __builtin_prefetch(row + std::min(b, bytes - 1), 1);
  }
}

template <int32_t C>
bool Subdivide(PlasmaWalk& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t depth, int32_t scale) {
  if (depth < 0) {
    Seed<C>(w, x1, y1, x2, y2);
    return false;
  }
  if (depth == 0) return Midpoints<C>(w, x1, y1, x2, y2, scale);
  if (!(x1 < x2 || y1 < y2)) return false;
  const int32_t xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
  // Each quarter's rows are asked for while the one before it is walked.
  const bool prefetch = depth == kPrefetchDepth + 1;
  if (prefetch) PrefetchBox(w.Pixels, x1, y1, xm, ym);
  if (prefetch) PrefetchBox(w.Pixels, x1, ym, xm, y2);
  Subdivide<C>(w, x1, y1, xm, ym, depth - 1, scale + 1);
  if (prefetch) PrefetchBox(w.Pixels, xm, y1, x2, ym);
  Subdivide<C>(w, x1, ym, xm, y2, depth - 1, scale + 1);
  if (prefetch) PrefetchBox(w.Pixels, xm, ym, x2, y2);
  Subdivide<C>(w, xm, y1, x2, ym, depth - 1, scale + 1);
  return Subdivide<C>(w, xm, ym, x2, y2, depth - 1, scale + 1);
}

}  // namespace

bool SubdividePlasmaA(PlasmaWalk& walk, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t depth, int32_t scale) {
  return Subdivide<3>(walk, x1, y1, x2, y2, depth, scale);
}

bool SubdividePlasmaB(PlasmaWalk& walk, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t depth, int32_t scale) {
  return Subdivide<1>(walk, x1, y1, x2, y2, depth, scale);
}

void RunPlasma(PlasmaWalk& walk, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 == x2 || y1 == y2) return;
  auto step = walk.Pixels.Channels == 3 ? SubdividePlasmaA : SubdividePlasmaB;
  walk.K = 0;
  step(walk, x1, y1, x2, y2, -1, 0);
  // Each level halves the last box, so 32 levels finish any box of the image.
  for (int32_t depth = 1; depth <= 64 && !step(walk, x1, y1, x2, y2, depth, 0); ++depth) {
  }
}

int64_t TurbulenceSize(double turbulence) {
  const double t = turbulence * 64;
  if (!(t > 0)) return 0;
  return t >= double(1 << 30) ? int64_t(1) << 30 : RoundHalfEven64(t);
}

}  // namespace plasma
