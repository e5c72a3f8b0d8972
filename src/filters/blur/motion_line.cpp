// The motion blur's line: its end point from an angle and a length, and the integer
// points of a segment, stepping from the first point away from the second.
#include <cmath>
#include <cstdlib>

#include "base/pixel_math.h"
#include "image/cimage.h"

bool CImage::GetMotionLineEnd(int32_t angle, int32_t length, std::vector<int32_t>& x, std::vector<int32_t>& y) {
  const double r = double(angle) * 2.0 * 3.1415926 / 360.0;
  const platform::Point end{RoundHalfEven(double(length) * std::cos(r)), RoundHalfEven(-(double(length) * std::sin(r)))};
  GetLinePoints({0, 0}, end, x, y);
  return false;
}

bool CImage::GetLinePoints(platform::Point p1, platform::Point p2, std::vector<int32_t>& x, std::vector<int32_t>& y) {
  const int64_t dx = std::llabs(int64_t(p1.X) - p2.X), dy = std::llabs(int64_t(p1.Y) - p2.Y);
  const int32_t sx = p1.X > p2.X ? 1 : (p1.X < p2.X ? -1 : 0), sy = p1.Y > p2.Y ? 1 : (p1.Y < p2.Y ? -1 : 0);
  const int64_t last = std::max(dx, dy);
  x.resize(size_t(last + 1));
  y.resize(size_t(last + 1));
  for (int64_t i = 0; i <= last; ++i) {
    // The major axis steps every point, the minor one when its error sum reaches the major.
    const int64_t major = i, minor = dx == dy ? i : (i + 1) * std::min(dx, dy) / last;
    x[size_t(i)] = int32_t(p1.X + sx * (dx >= dy ? major : minor));
    y[size_t(i)] = int32_t(p1.Y + sy * (dx >= dy ? minor : major));
  }
  return false;
}
