#include "filters/stylize/emboss_offset.h"

#include <algorithm>
#include <cmath>

#include "base/pixel_math.h"

EmbossOffset EmbossOffsetOf(int32_t angle, int32_t radius) {
  // The direction constant is 3.14159, not pi: at 90 degrees sin stays just below 1,
  // so a radius of 3 moves 2 rows, which the dial's users have always seen.
  const double a = double(std::clamp(angle, -180, 180)) * 3.14159 / 180.0;
  EmbossOffset o;
  o.Dx = double(radius) * std::cos(a);
  const double dy = std::floor(double(radius) * std::sin(a));
  // Rounding x - 0.49999999999999 halves to even is a floor that lets a fraction of
  // 0.99999999999999 and more count as whole.
  o.Ix = RoundHalfEven64(o.Dx - 0.49999999999999);
  o.Iy = RoundHalfEven64(dy - 0.49999999999999);
  o.F = RoundHalfEven((o.Dx - double(o.Ix)) * 1024.0);
  return o;
}
