// The water waves' rows in the lanes: WaveMap::Pixel (wave.cpp) four samples at a time.
#include "filters/distortion/wave_lanes.h"

#ifdef TL_HAVE_LANES
#include <algorithm>

#include "filters/distortion/distortion_resampler_lanes.h"

namespace wave {

// The terms that depend on y alone are made once per row; each pass then takes one pixel's
// distances through the sine to four positions, stored before they are checked.
TL_LANES256 void WaveMap::LaneRow(int32_t y, int32_t x0, int32_t x1, int32_t w, int32_t h, double* sx,
                                  double* sy) const {
  using namespace Lanes;
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  const D4 ox = Load(o.X), oy = Load(o.Y);
  const double uy = y - Cy, ry = uy * YScale;
  const D4 dy = ry + oy, ey = uy + oy, dy2 = dy * dy;
  for (int32_t x = x0; x <= x1; ++x, sx += 4, sy += 4) {
    const double ux = x - Cx, rx = ux * XScale;
    const D4 dx = rx + ox, ex = ux + ox;
    const D4 s = Sin(K * Sqrt(dx * dx + dy2) + Phi);
    D4 px, py;
    if (Reflective) {
      const D4 k = Abs(s) * Amp;
      px = Cx + k * ex;
      py = Cy + k * ey;
    } else {
      const D4 k = s * Amp;
      // Summed in the order Pixel uses, since another grouping could round differently.
      px = (Cx + ex) + k;
      py = (Cy + ey) + k;
    }
    Store(sx, px);
    Store(sy, py);
    // One doubtful coordinate among the eight is enough: Pixel then overwrites all four positions
    // just stored, including those that were certain.
    if (Any(Distortion::MaySampleDifferently(px, w, Error) | Distortion::MaySampleDifferently(py, h, Error)))
      Pixel(x, y, sx, sy);
  }
}

}  // namespace wave
#endif
