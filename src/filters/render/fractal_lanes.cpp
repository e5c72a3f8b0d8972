#include "filters/render/fractal_lanes.h"

#include <algorithm>

#include "filters/lane_math.h"

namespace fractal {

#ifdef TL_HAVE_LANES
namespace {

using Lanes::D4;
using Lanes::M4;
using Lanes::Select;
using Lanes::Splat;

// Four points: z, the constant k, and what is known of the escape so far. A lane stays
// active until its squared modulus first reaches the bound; its step, modulus and the
// modulus before are taken then, and what the lane computes afterwards is not read.
struct Four {
  D4 x, y, kx, ky, q, prev, step, escQ, escPrev;
  M4 active;
};

TL_LANES256 inline void Advance(Four& f, D4 i) {
  const D4 x2 = f.x * f.x, y2 = f.y * f.y;
  f.q = x2 + y2;
  const M4 escaped = (f.q >= Splat(kEscapeSquare)) & f.active;
  f.step = Select(escaped, i, f.step);
  f.escQ = Select(escaped, f.q, f.escQ);
  f.escPrev = Select(escaped, f.prev, f.escPrev);
  f.active &= ~escaped;
  f.prev = f.q;
  // 2 x y as (x + x) y: the doubling is exact, as in the scalar step.
  const D4 ny = (f.x + f.x) * f.y + f.ky;
  f.x = (x2 - y2) + f.kx;
  f.y = ny;
}

TL_LANES256 void EscapesOfEight(const double* xs, double y, bool julia, double fixR, double fixI,
                                int32_t maxIterations, double level, Escape* out, int32_t n) {
  Four f[2];
  for (int h = 0; h < 2; ++h) {
    f[h].x = Lanes::Load(xs + 4 * h);
    f[h].y = Splat(y);
    f[h].kx = julia ? Splat(fixR) : f[h].x;
    f[h].ky = julia ? Splat(fixI) : Splat(y);
    f[h].q = f[h].prev = f[h].escQ = f[h].escPrev = Splat(0);
    f[h].step = Splat(-1);
    f[h].active = M4{-1, -1, -1, -1};
  }
  for (int32_t i = 0; i < maxIterations; ++i) {
    const D4 step = Splat(double(i));
    Advance(f[0], step);
    Advance(f[1], step);
    if (!Lanes::Any(f[0].active | f[1].active)) break;
  }
  double step[8], q[8], escQ[8], escPrev[8];
  for (int h = 0; h < 2; ++h) {
    Lanes::Store(step + 4 * h, f[h].step);
    Lanes::Store(q + 4 * h, f[h].q);
    Lanes::Store(escQ + 4 * h, f[h].escQ);
    Lanes::Store(escPrev + 4 * h, f[h].escPrev);
  }
  for (int32_t j = 0; j < n; ++j)
    out[j] = step[j] < 0 ? Escape{double(maxIterations), q[j]} : EscapeAt(int32_t(step[j]), escQ[j], escPrev[j], level);
}

}  // namespace

void QuadraticEscapesWide(const double* xs, double y, int32_t n, bool julia, double fixR, double fixI,
                          int32_t maxIterations, Escape* out) {
  const double level = julia ? kJuliaLevel : kLogLog128;
  double tail[8];
  for (int32_t j = 0; j < n; j += 8) {
    const int32_t m = std::min(8, n - j);
    const double* points = xs + j;
    if (m < 8) {
      // The last points padded with copies of the final one, whose results are dropped.
      std::fill(std::copy(points, points + m, tail), tail + 8, points[m - 1]);
      points = tail;
    }
    EscapesOfEight(points, y, julia, fixR, fixI, maxIterations, level, out + j, m);
  }
}
#endif

FractalForms FractalFormsAt(Simd::Level level) {
  FractalForms forms;
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) forms.QuadraticEscapes = QuadraticEscapesWide;
#else
  (void)level;
#endif
  return forms;
}

}  // namespace fractal
