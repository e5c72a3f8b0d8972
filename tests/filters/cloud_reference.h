#pragma once
// The cloud and fire noise written out step by step, straight from the algorithm and
// with no tables of our own: what the operations' tabulated lattices must reproduce.
#include <cmath>
#include <cstdint>

#include "filters/cloud_noise.h"

namespace cloudref {

template <class Real>
Real Fade(Real t, bool quintic) {
  return quintic ? t * t * t * (t * (Real(6) * t - Real(15)) + Real(10)) : t * t * (Real(3) - Real(2) * t);
}

template <class Real>
Real Grad(int32_t h, Real dx, Real dy, bool fire) {
  const Real a = h < 8 ? dx : dy;
  Real b = h < 4 ? dy : dx;
  if (fire && h >= 4 && h != 12 && h != 14) b = 0;
  const Real first = (h & 1) ? -a : a;
  return (h & 2) ? first - b : first + b;
}

// P: the published permutation stored twice; G[i] = P[i] AND 15.
struct Tables {
  int32_t P[512], G[512];
  Tables() {
    for (int32_t i = 0; i < 256; ++i) P[i] = P[i + 256] = cloudnoise::kPermutation[i];
    for (int32_t i = 0; i < 512; ++i) G[i] = P[i] & 15;
  }
};
inline const Tables& T() {
  static const Tables t;
  return t;
}

// One octave at (u, v) with hash offset s. The clouds clamp the cell into 0 .. 255 and take
// the corner codes G[P[A]], G[P[B]], G[P[A + 1]], G[P[B + 1]]; the fire wraps the cell and
// takes P[A], P[B], P[A + 1], P[B + 1], each AND 15.
template <class Real>
Real Octave(Real u, Real v, int32_t s, bool quintic, bool fire) {
  const Tables& t = T();
  const Real X = std::floor(u), Y = std::floor(v);
  const Real fx = u - X, fy = v - Y;
  int32_t xi = int32_t(X), yi = int32_t(Y);
  if (fire) {
    xi &= 255;
    yi &= 255;
  } else {
    xi = xi < 0 ? 0 : (xi > 255 ? 255 : xi);
    yi = yi < 0 ? 0 : (yi > 255 ? 255 : yi);
  }
  const int32_t A = t.P[s + xi] + yi, B = t.P[s + xi + 1] + yi;
  const auto code = [&](int32_t i) { return fire ? t.P[i] & 15 : t.G[t.P[i]]; };
  const Real c00 = Grad(code(A), fx, fy, fire), c10 = Grad(code(B), fx - 1, fy, fire);
  const Real c01 = Grad(code(A + 1), fx, fy - 1, fire), c11 = Grad(code(B + 1), fx - 1, fy - 1, fire);
  const Real sx = Fade(fx, quintic), sy = Fade(fy, quintic);
  const Real m0 = c00 + sx * (c10 - c00), m1 = c01 + sx * (c11 - c01);
  return m0 + sy * (m1 - m0);
}

// The octave sum at (x, y); octave k of wisp w hashes with the clouds' or the fire's offset.
template <class Real>
Real Total(int32_t x, int32_t y, int32_t w, int32_t h, int32_t seed, int32_t d, Real persistence, bool quintic,
           bool fire, int32_t wisp = 0) {
  Real total = 0, amplitude = 1;
  const Real origin = fire ? Real(65536) : Real(128);
  for (int32_t k = 0; k <= (fire ? 12 : 6) && amplitude >= Real(0.03) && d >= 1; ++k) {
    const Real u = Real(2 * x - w) / Real(d) + origin, v = Real(2 * y - h) / Real(d) + origin;
    const int32_t s = fire ? ((k + 12 * wisp) ^ seed) & 255 : (seed & 255) ^ k;
    total = total + amplitude * Octave(u, v, s, quintic, fire);
    d = d / 2;
    amplitude = amplitude * persistence;
  }
  return total;
}

inline int32_t Channel(double t, int32_t back, int32_t fore) {
  const int32_t v = int32_t(std::nearbyint(t * (fore - back) + back));
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

}  // namespace cloudref
