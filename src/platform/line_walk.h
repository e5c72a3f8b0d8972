#pragma once
#include <cstdint>
#include <cstdlib>

namespace platform {

// The pixels of a one-pixel line from (x0, y0) towards (x1, y1) in the platform's
// order, the end point left out: Bresenham over the major axis. `plot(x, y)` gets
// 64-bit coordinates, so far-off ends cannot wrap.
template <class Plot>
void WalkLine(int64_t x, int64_t y, int64_t x1, int64_t y1, Plot&& plot) {
  const int64_t dx = std::llabs(x1 - x), dy = std::llabs(y1 - y);
  const int64_t sx = x1 > x ? 1 : -1, sy = y1 > y ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int64_t steps = xMajor ? dx : dy;
  int64_t err = steps / 2;
  for (int64_t i = 0; i < steps; ++i) {
    plot(x, y);
    if (xMajor) {
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    } else {
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    }
  }
}

}  // namespace platform
