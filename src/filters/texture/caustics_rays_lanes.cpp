// The wide form of caustics::RayBends (caustics_painter.cpp): four rays at a time, each
// noise value by the products and sums of PerlinNoise::SmoothNoise3D in the same order,
// the cells rounded the same way, so that every bend equals the plain one bit for bit.
// The table lookups stay one lane at a time (the processors' gathers are slower than
// single loads here); a corner's gradient is one load of a row of four doubles.
#include <algorithm>

#include "filters/lane_math.h"
#include "filters/texture/caustics_rays.h"

namespace caustics {

#ifdef TL_HAVE_LANES
namespace {

using Lanes::D4;
using Lanes::Splat;

// The permutation, and gradient k of the noise as X, Y, Z, 0 at Rows + 4 k.
struct Tables {
  const int32_t* Permutation;
  const double* Rows;
};

// A coordinate's cell in each lane, as perlin::CellOf makes it: a = round(t - 0.5)
// halves to even by the shift of RoundHalfEvenSmall, whose sum also holds a in its low
// bits (1.5 x 2^52 is a multiple of 256), so the cell index is those bits AND 255.
struct Cells {
  D4 R0, R1, S;  // local coordinate, less 1, its s-curve
  int32_t B[4];  // the cell, AND 255
};

TL_LANES256 inline Cells CellsOf(D4 v) {
  const D4 shift = Splat(6755399441055744.0);
  const D4 t = v + 4096.0;
  const D4 lifted = (t - 0.5) + shift;
  const D4 a = lifted - shift;
  const __m256i low = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(lifted), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
  Cells c;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(c.B), _mm_and_si128(_mm256_castsi256_si128(low), _mm_set1_epi32(255)));
  c.R0 = t - a;
  c.R1 = c.R0 - 1.0;
  c.S = (3.0 - 2.0 * c.R0) * c.R0 * c.R0;
  return c;
}

// u gX + v gY + w gZ, in that order, of the gradients at q[0 .. 3] (one a lane).
TL_LANES256 inline D4 Dot(const double* rows, const int32_t* q, D4 u, D4 v, D4 w) {
  const __m256d r0 = _mm256_loadu_pd(rows + 4 * q[0]), r1 = _mm256_loadu_pd(rows + 4 * q[1]);
  const __m256d r2 = _mm256_loadu_pd(rows + 4 * q[2]), r3 = _mm256_loadu_pd(rows + 4 * q[3]);
  const __m256d xz01 = _mm256_unpacklo_pd(r0, r1), y01 = _mm256_unpackhi_pd(r0, r1);
  const __m256d xz23 = _mm256_unpacklo_pd(r2, r3), y23 = _mm256_unpackhi_pd(r2, r3);
  const D4 gx = _mm256_permute2f128_pd(xz01, xz23, 0x20), gz = _mm256_permute2f128_pd(xz01, xz23, 0x31);
  const D4 gy = _mm256_permute2f128_pd(y01, y23, 0x20);
  return (u * gx + v * gy) + w * gz;
}

TL_LANES256 inline D4 L(D4 w, D4 u, D4 v) { return u + w * (v - u); }

// The noise at the points whose cells are cx, cy, cz.
TL_LANES256 inline D4 Noise(const Tables& t, const Cells& cx, const Cells& cy, const Cells& cz) {
  // The gradient of each corner of each lane's cell: corner[xyz][lane], x, y, z 0 or 1.
  int32_t corner[8][4];
  const int32_t* p = t.Permutation;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t by0 = cy.B[k], by1 = (by0 + 1) & 255, bz0 = cz.B[k], bz1 = (bz0 + 1) & 255;
    const int32_t i = p[cx.B[k]], j = p[(cx.B[k] + 1) & 255];
    const int32_t b00 = p[i + by0], b10 = p[j + by0], b01 = p[i + by1], b11 = p[j + by1];
    corner[0][k] = b00 + bz0;
    corner[1][k] = b10 + bz0;
    corner[2][k] = b01 + bz0;
    corner[3][k] = b11 + bz0;
    corner[4][k] = b00 + bz1;
    corner[5][k] = b10 + bz1;
    corner[6][k] = b01 + bz1;
    corner[7][k] = b11 + bz1;
  }
  const double* g = t.Rows;
  const D4 c = L(cy.S, L(cx.S, Dot(g, corner[0], cx.R0, cy.R0, cz.R0), Dot(g, corner[1], cx.R1, cy.R0, cz.R0)),
                 L(cx.S, Dot(g, corner[2], cx.R0, cy.R1, cz.R0), Dot(g, corner[3], cx.R1, cy.R1, cz.R0)));
  const D4 d = L(cy.S, L(cx.S, Dot(g, corner[4], cx.R0, cy.R0, cz.R1), Dot(g, corner[5], cx.R1, cy.R0, cz.R1)),
                 L(cx.S, Dot(g, corner[6], cx.R0, cy.R1, cz.R1), Dot(g, corner[7], cx.R1, cy.R1, cz.R1)));
  return L(cz.S, c, d) * 1.5;
}

TL_LANES256 void BendsOfFour(const Tables& t, const RayField& field, const double* hx, const double* hy, double* bx,
                             double* by) {
  const D4 cx = field.F * Lanes::Load(hx), cy = field.F * Lanes::Load(hy);
  const D4 s = Splat(field.TiltSin), c = Splat(field.TiltCos), step = Splat(field.Step);
  // e and g share the ray's y, d1 and d2 its tilted x and z: their cells are made once.
  const Cells y = CellsOf(cy), x = CellsOf(s * cx), z = CellsOf(c * cx);
  const D4 e = Noise(t, CellsOf(s * (cx - step)), y, CellsOf(c * (cx - step)));
  const D4 g = Noise(t, CellsOf(s * (cx + step)), y, CellsOf(c * (cx + step)));
  const D4 d1 = Noise(t, x, CellsOf(cy - step), z);
  const D4 d2 = Noise(t, x, CellsOf(cy + step), z);
  Lanes::Store(bx, field.Strength * (e - g));
  Lanes::Store(by, field.Strength * (d2 - d1));
}

}  // namespace

void RayBendsWide(const PerlinNoise& noise, const RayField& field, const double* hx, const double* hy, int32_t n,
                  double* bx, double* by) {
  double rows[4 * PerlinNoise::kTableSize];
  for (size_t k = 0; k < size_t(PerlinNoise::kTableSize); ++k) {
    const PerlinNoise::GradientTriple& g = noise.Gradient3()[k];
    rows[4 * k] = g.X;
    rows[4 * k + 1] = g.Y;
    rows[4 * k + 2] = g.Z;
    rows[4 * k + 3] = 0;
  }
  const Tables t{noise.Permutation().data(), rows};
  int32_t k = 0;
  for (; k + 4 <= n; k += 4) BendsOfFour(t, field, hx + k, hy + k, bx + k, by + k);
  if (k < n) {
    // The last rays padded with copies of the final one, whose bends are dropped.
    double tx[4], ty[4], ox[4], oy[4];
    const int32_t m = n - k;
    std::fill(std::copy(hx + k, hx + n, tx), tx + 4, hx[n - 1]);
    std::fill(std::copy(hy + k, hy + n, ty), ty + 4, hy[n - 1]);
    BendsOfFour(t, field, tx, ty, ox, oy);
    std::copy(ox, ox + m, bx + k);
    std::copy(oy, oy + m, by + k);
  }
}
#endif

CausticsForms CausticsFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {RayBendsWide};
#endif
  (void)level;
  return {RayBends};
}

}  // namespace caustics
