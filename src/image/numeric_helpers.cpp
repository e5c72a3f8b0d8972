#include <algorithm>
#include <cmath>

#include "image/cimage.h"
#include "platform/rnd.h"

double CImage::GausseRnd() {
  // Polar form of the Box-Muller method: draw points in the unit disc.
  double p, q, s;
  do {
    p = 2.0 * platform::Rnd::Next() - 1.0;
    q = 2.0 * platform::Rnd::Next() - 1.0;
    s = p * p + q * q;
  } while (s >= 1.0 || s == 0.0);
  return p * std::sqrt(-2.0 * std::log(s) / s);
}

void CImage::GetAngle(double a, double b, double& angle) {
  constexpr double kHalfPi = 1.57079632679485;
  constexpr double kPi = 3.1415926535897;
  if (b > 0) {
    angle = a == 0 ? 0.0 : std::atan(a / b);
  } else if (b == 0) {
    angle = a > 0 ? kHalfPi : (a == 0 ? 0.0 : -kHalfPi);
  } else if (a == 0) {
    angle = kPi;
  } else {
    angle = (a > 0 ? 1.0 : -1.0) * (kPi - std::atan(std::fabs(a) / std::fabs(b)));
  }
}

void CImage::Modulo(int32_t a, int32_t b, int32_t& result) {
  // A zero divisor has no remainder; 0 keeps callers' indices in range instead of trapping.
  if (b == 0) {
    result = 0;
    return;
  }
  // In 64 bits so that INT32_MIN and -1 do not overflow.
  int64_t r = int64_t(a) - (int64_t(a) / b) * b;
  if (r < 0) r += b;
  result = int32_t(r);
}

void CImage::ModuloReal(double a, double b, double& result) {
  // The quotient stays a double: it can lie far outside the 32-bit range.
  const double q = std::nearbyint(a / b);
  result = a - q * b;
  if (result < 0) result += b;
}

bool CImage::IntersectRects(platform::Rect& dest, const platform::Rect& a, const platform::Rect& b) {
  const platform::Rect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                         std::min(a.Bottom, b.Bottom)};
  if (r.Right >= r.Left && r.Bottom >= r.Top) {
    dest = r;
    return true;
  }
  dest = {};
  return false;
}
