#pragma once
// Four doubles side by side, for the four samples of a pixel. Add, subtract, multiply,
// divide and square root are the plain IEEE operations, so each lane holds what the
// same scalar expression gives. Sine and arc tangent are not the library's: they stay
// within kTrigError of it, and a mapping that uses them checks its positions (see
// Distortion::MaySampleDifferently) and redoes a sample with the library where the
// difference could show.
#include <cstdint>
#include <cstring>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>
#endif

namespace Lanes {

#ifdef TL_HAVE_LANES

typedef double D4 __attribute__((vector_size(32)));
typedef long long M4 __attribute__((vector_size(32)));  // all ones where true

// Largest distance of Sin from std::sin and of Atan, Atan2 from std::atan, std::atan2
// (a few units in the last place, with room to spare), and the arguments Sin takes.
constexpr double kTrigError = 4e-15;
constexpr double kSinRange = 1e5;

TL_LANES256 inline D4 Splat(double v) { return D4{v, v, v, v}; }
TL_LANES256 inline D4 Load(const double* p) {
  D4 r;
  std::memcpy(&r, p, sizeof r);
  return r;
}
TL_LANES256 inline void Store(double* p, D4 v) { std::memcpy(p, &v, sizeof v); }
TL_LANES256 inline D4 Select(M4 mask, D4 yes, D4 no) {
  M4 a, b;
  std::memcpy(&a, &yes, sizeof a);
  std::memcpy(&b, &no, sizeof b);
  const M4 r = (a & mask) | (b & ~mask);
  D4 out;
  std::memcpy(&out, &r, sizeof out);
  return out;
}
TL_LANES256 inline D4 Abs(D4 v) { return Select(v < 0, -v, v); }
// One test of the whole register rather than four moves out of it.
TL_LANES256 inline bool Any(M4 m) { return !_mm256_testz_si256(__m256i(m), __m256i(m)); }

TL_LANES256 inline D4 Sqrt(D4 v) {
  return __builtin_ia32_sqrtpd256(v);
}

// Nearest integer, halves to even, and the next integer down, for |v| < 2^51.
TL_LANES256 inline D4 Round(D4 v) {
  const D4 shift = Splat(6755399441055744.0);
  return (v + shift) - shift;
}
TL_LANES256 inline D4 Floor(D4 v) {
  const D4 r = Round(v);
  return Select(r > v, r - 1, r);
}

// Sine for |a| <= kSinRange: a quarter turn taken away n times (pi / 2 in two parts,
// the first with its low bits clear, so n times it is exact), then the sine or cosine
// series of the rest, |r| <= pi / 4, by the quarter n falls in.
TL_LANES256 inline D4 Sin(D4 a) {
  const D4 n = Round(a * 0.63661977236758134308);
  const D4 r = (a - n * 1.57079632673412561417e+00) - n * 6.07710050650619224932e-11;
  const D4 z = r * r;
  const D4 sinPart =
      r + z * r *
              (-1.66666666666666324348e-01 +
               z * (8.33333333332248946124e-03 +
                    z * (-1.98412698298579493134e-04 +
                         z * (2.75573137070700676789e-06 + z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
  const D4 c = z * z *
               (4.16666666666666019037e-02 +
                z * (-1.38888888888741095749e-03 +
                     z * (2.48015872894767294178e-05 +
                          z * (-2.75573143513906633035e-07 + z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
  const D4 hz = 0.5 * z, w = 1.0 - hz;
  const D4 cosPart = w + (((1.0 - w) - hz) + c);
  // The quarter: 0 sin, 1 cos, 2 -sin, 3 -cos (n is whole, so n - 4 floor(n / 4) is exact).
  const D4 q = n - 4 * Floor(n * 0.25);
  const D4 v = Select(q == 1 || q == 3, cosPart, sinPart);
  return Select(q >= 2, -v, v);
}

// atan(|a| / |b|) in [0, pi / 2] for a, b not both 0, with one division: the smaller
// over the larger, above tan(pi / 8) taken as pi / 4 + atan((lo - hi) / (lo + hi)), the
// series of what is left (|t| < 7 / 16), and pi / 2 less that where |a| > |b|.
TL_LANES256 inline D4 AtanOfRatio(D4 a, D4 b) {
  a = Abs(a);
  b = Abs(b);
  const M4 swap = a > b;
  const D4 lo = Select(swap, b, a), hi = Select(swap, a, b);
  const M4 mid = lo > 0.41421356237309503 * hi;
  const D4 t = Select(mid, lo - hi, lo) / Select(mid, lo + hi, hi);
  const D4 z = t * t, w = z * z;
  const D4 s1 = z * (3.33333333333329318027e-01 +
                     w * (1.42857142725034663711e-01 +
                          w * (9.09088713343650656196e-02 +
                               w * (6.66107313738753120669e-02 + w * (4.97687799461593236017e-02 + w * 1.62858201153657823623e-02)))));
  const D4 s2 = w * (-1.99999999998764832476e-01 +
                     w * (-1.11111104054623557880e-01 +
                          w * (-7.69187620504482999495e-02 + w * (-5.83357013379057348645e-02 + w * -3.65315727442169155270e-02))));
  const D4 r = Select(mid, Splat(7.85398163397448278999e-01), Splat(0)) + (t - t * (s1 + s2));
  return Select(swap, 1.57079632679489655800e+00 - r, r);
}

// atan(n / d), d not 0.
TL_LANES256 inline D4 AtanOf(D4 n, D4 d) {
  const D4 r = AtanOfRatio(n, d);
  return Select((n < 0) ^ (d < 0), -r, r);
}

// atan2(y, x) for finite y, x not both 0.
TL_LANES256 inline D4 Atan2(D4 y, D4 x) {
  D4 r = AtanOfRatio(y, x);
  r = Select(x < 0, 3.14159265358979311600e+00 - r, r);
  return Select(y < 0, -r, r);
}

#endif

}  // namespace Lanes
