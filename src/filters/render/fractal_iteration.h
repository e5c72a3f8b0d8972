#pragma once
// The escape-time iterations of the fractal render and its colouring: each iteration
// starts at the pixel's own point, stops once the squared modulus reaches 128 and gives
// the smooth escape count mu and the last squared modulus q; a channel is the entry of a
// sine table at the channel's angle, reduced into one turn.
#include <cmath>
#include <cstdint>
#include <vector>

#include "filters/turn_steps.h"

namespace fractal {

// The real part the view is drawn around: the Spider set (type 4) shows a centre of
// exactly 0 at -0.5.
inline double DrawnCentreR(int32_t fractalType, double startR) {
  return fractalType == 4 && startR == 0 ? -0.5 : startR;
}

// ln(ln(X + 1.000001)).
inline double SmoothIterationLog(double x) { return std::log(std::log(x + 1.000001)); }

struct Escape {
  double Mu = 0, Q = 0;
};

constexpr double kEscapeSquare = 128;
// ln ln 128, the smooth count's level for every kind but the Julia set.
constexpr double kLogLog128 = 1.57939722848975;

// The smooth count of a point whose squared modulus reached q at step i, after prevQ.
inline Escape EscapeAt(int32_t i, double q, double prevQ, double level) {
  const double l1 = SmoothIterationLog(q), l0 = SmoothIterationLog(i == 0 ? 0.0 : prevQ);
  return {double(i - 2) - (l1 - level) / (l1 - l0), q};
}

// The loop every kind shares: step(x, y) advances z in place.
template <class Step>
inline Escape Iterate(double x, double y, int32_t maxIterations, double level, Step&& step) {
  double q = 0, prevQ = 0;
  for (int32_t i = 0; i < maxIterations; ++i) {
    q = x * x + y * y;
    if (q >= kEscapeSquare) return EscapeAt(i, q, prevQ, level);
    prevQ = q;
    step(x, y);
  }
  return {double(maxIterations), q};
}

inline Escape IterateMandelbrot(double cx, double cy, int32_t maxIterations) {
  return Iterate(cx, cy, maxIterations, kLogLog128, [cx, cy](double& x, double& y) {
    const double nx = x * x - y * y + cx;
    y = 2 * x * y + cy;
    x = nx;
  });
}

inline Escape IterateMandelbrotCubic(double cx, double cy, int32_t maxIterations) {
  return Iterate(cx, cy, maxIterations, kLogLog128, [cx, cy](double& x, double& y) {
    const double nx = x * x * x - 3 * x * y * y + cx;
    y = 3 * x * x * y - y * y * y + cy;
    x = nx;
  });
}

inline Escape IterateMandelbrotQuartic(double cx, double cy, int32_t maxIterations) {
  return Iterate(cx, cy, maxIterations, kLogLog128, [cx, cy](double& x, double& y) {
    const double x2 = x * x, y2 = y * y;
    const double nx = x2 * x2 - 6 * x2 * y2 + y2 * y2 + cx;
    y = 4 * x * y * (x2 - y2) + cy;
    x = nx;
  });
}

// The Julia set's level is the smooth log of 128 itself, ln ln 129.000001.
inline const double kJuliaLevel = SmoothIterationLog(kEscapeSquare);

inline Escape IterateJulia(double cx, double cy, double fixR, double fixI, int32_t maxIterations) {
  return Iterate(cx, cy, maxIterations, kJuliaLevel, [fixR, fixI](double& x, double& y) {
    const double nx = x * x - y * y + fixR;
    y = 2 * x * y + fixI;
    x = nx;
  });
}

// z' = z^2 + C, then C' = C / 2 + z'; C starts at the pixel's point.
inline Escape IterateSpider(double cx, double cy, int32_t maxIterations) {
  double kx = cx, ky = cy;
  return Iterate(cx, cy, maxIterations, kLogLog128, [&kx, &ky](double& x, double& y) {
    const double nx = x * x - y * y + kx;
    y = 2 * x * y + ky;
    x = nx;
    kx = kx / 2 + x;
    ky = ky / 2 + y;
  });
}

// 32769 entries: (sin(i / 32768 * 2 pi) + 1) * 127.5, rounded to even.
std::vector<uint8_t> SineColourTable();

// The table index of angle a: a reduced into [0, 2 pi), scaled to 0 .. 32768 and rounded
// to even. An angle that is not finite (a view far out of range) reads entry 0.
inline int32_t SineIndex(double a) {
  const double r = a - std::floor(a * TurnSteps::kTurnsPerRadian) * TurnSteps::kTurn;
  const double i = std::nearbyint(r * TurnSteps::kPerRadian);
  return i >= 0 && i <= TurnSteps::kSteps ? int32_t(i) : 0;
}

}  // namespace fractal
