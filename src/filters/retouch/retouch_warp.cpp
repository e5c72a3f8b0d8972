/*
 * Moves pixels by backward mapping: each output pixel works out a source point and reads it with
 * bilinear weights. Eye scaling does this once per click from a copy it then refreshes. The
 * liquefy part keeps a displacement per pixel; a stroke is cut into dabs, and each dab composes
 * its small step with the stored field and resamples the unedited backup. Allocate must succeed
 * and BuildFalloffTable must run for the current tool before a dab, since the dab takes its field
 * sizes and weights from the WarpField.
 */
#include "filters/retouch/retouch_warp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/pixel_math.h"

namespace retouch {

namespace {

constexpr double kPi = 3.14159265358979;

// The field at a real point, bilinear in double precision; the caller keeps the point
// inside 0..W - 1 and 0..H - 1 (exclusive of the last column and row).
double SampleField(const std::vector<double>& d, int32_t width, double x, double y) {
  const int32_t ix = int32_t(std::floor(x)), iy = int32_t(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  // Reads at + 1 and the row below as well, so a point on the last column or row would run past
  // the data.
  const size_t at = size_t(iy) * size_t(width) + size_t(ix);
  const double top = d[at] + (d[at + 1] - d[at]) * fx;
  const double bottom = d[at + size_t(width)] + (d[at + size_t(width) + 1] - d[at + size_t(width)]) * fx;
  return top + (bottom - top) * fy;
}

}  // namespace

void BilinearSample(const uint8_t* pixels, int32_t stride, int32_t width, int32_t height, double sx, double sy,
                    uint8_t out[3]) {
  // Written so that NaN fails the comparison and becomes 0 before the conversion to an integer.
  sx = sx > 0 ? std::min(sx, double(width - 1)) : 0.0;
  sy = sy > 0 ? std::min(sy, double(height - 1)) : 0.0;
  const int32_t ix = int32_t(std::floor(sx)), iy = int32_t(std::floor(sy));
  const int32_t ix1 = std::min(ix + 1, width - 1), iy1 = std::min(iy + 1, height - 1);
  // A fraction close to 1 can round to 1024, which gives the whole weight to the next pixel. On
  // the last column or row both neighbours are the same pixel, so the weight has no effect.
  const int64_t wx = RoundHalfEven((sx - ix) * 1024), wy = RoundHalfEven((sy - iy) * 1024);
  const uint8_t* r0 = pixels + int64_t(iy) * stride;
  const uint8_t* r1 = pixels + int64_t(iy1) * stride;
  for (int32_t c = 0; c < 3; ++c) {
    const int64_t p00 = r0[ix * 3 + c], p10 = r0[ix1 * 3 + c], p01 = r1[ix * 3 + c], p11 = r1[ix1 * 3 + c];
    out[c] = uint8_t(((p10 * wx + p00 * (1024 - wx)) * (1024 - wy) + (p11 * wx + p01 * (1024 - wx)) * wy) / 1048576);
  }
}

void ScaleEye(uint8_t* work, uint8_t* before, int32_t stride, int32_t width, int32_t height, int32_t cx, int32_t cy,
              int32_t radius, int32_t strength) {
  if (width < 2 || height < 2 || radius < 1) return;
  // The 64-bit sums keep a centre far outside the picture from overflowing; such a disc leaves an
  // empty box and returns below.
  const int32_t x0 = int32_t(std::max<int64_t>(int64_t(cx) - radius, 0));
  const int32_t x1 = int32_t(std::min<int64_t>(int64_t(cx) + radius, width - 1));
  const int32_t y0 = int32_t(std::max<int64_t>(int64_t(cy) - radius, 0));
  const int32_t y1 = int32_t(std::min<int64_t>(int64_t(cy) + radius, height - 1));
  if (x0 > x1 || y0 > y1) return;
  const double r2 = double(radius) * radius, s = strength / 100.0;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) {
      const double dx = double(x) - cx, dy = double(y) - cy, d2 = dx * dx + dy * dy;
      if (d2 > r2) continue;
      // The factor is 1 on the rim, so the disc joins its surroundings without a seam, and 1 - s
      // at the centre. With radius 10, strength 50 and an offset of 6, k = 1 - 0.64 x 0.5 = 0.68,
      // so the pixel reads from offset 4.08 and the content grows.
      const double k = 1 - (1 - d2 / r2) * s;
      BilinearSample(before, stride, width, height, k * dx + cx, k * dy + cy, work + int64_t(y) * stride + int64_t(x) * 3);
    }
  // Only the disc's box changed.
  for (int32_t y = y0; y <= y1; ++y)
    std::memcpy(before + int64_t(y) * stride + int64_t(x0) * 3, work + int64_t(y) * stride + int64_t(x0) * 3,
                size_t(x1 - x0 + 1) * 3);
}

// Two picture-sized fields and two squares of side 2 x maxRadius + 1, all doubles: 1000 x 800 with
// radius 100 needs (1600000 + 80802) x 8 = 13446416 bytes.
int64_t WarpField::BytesFor(int32_t width, int32_t height, int32_t maxRadius) {
  const int64_t side = 2 * int64_t(maxRadius) + 1;
  return (2 * int64_t(width) * height + 2 * side * side) * int64_t(sizeof(double));
}

bool WarpField::Allocate(int32_t width, int32_t height, int32_t maxRadius) {
  const size_t side = size_t(2 * int64_t(std::max(maxRadius, 0)) + 1);
  try {
    DisplacementX.assign(size_t(width) * size_t(height), 0.0);
    DisplacementY.assign(size_t(width) * size_t(height), 0.0);
    DabBufferX.assign(side * side, 0.0);
    DabBufferY.assign(side * side, 0.0);
  } catch (const std::bad_alloc&) {
    *this = WarpField();
    return false;
  }
  // Set only after all four buffers exist. After a failure the sizes stay 0, and WarpDab returns
  // at once.
  Width = width, Height = height, MaxRadius = std::max(maxRadius, 0);
  return true;
}

void WarpField::Clear() {
  std::fill(DisplacementX.begin(), DisplacementX.end(), 0.0);
  std::fill(DisplacementY.begin(), DisplacementY.end(), 0.0);
  std::fill(DabBufferX.begin(), DabBufferX.end(), 0.0);
  std::fill(DabBufferY.begin(), DabBufferY.end(), 0.0);
}

void BuildFalloffTable(WarpField& f, int32_t tool, int32_t strength, int32_t density) {
  // Density 100 gives the exponent 1; lower densities approach 0.5, which widens the bell.
  const double s = strength, power = (density + 100) / 200.0;
  for (int32_t i = 0; i < 250; ++i) {
    // Entry i stands for the squared distance i / 250 of the squared radius, hence the square
    // root: the bell is 1 at the centre and falls towards 0 at the rim.
    double t = std::pow((std::cos(std::sqrt(i / 250.0) * kPi) + 1) * 0.5, power);
    switch (tool) {
      // A factor kept of the old displacement, not an added step: strength 100 halves it at the
      // centre and leaves it nearly whole at the rim.
      case LiquefyTool::Reconstruct: t = 1 - s * t * 0.005; break;
      case LiquefyTool::TwirlClockwise:
      case LiquefyTool::TwirlAnticlockwise: t = s * t * 0.005; break;
      case LiquefyTool::Pucker:
      case LiquefyTool::Bloat: t = s * t * 0.001; break;
      default: t = s * t * 0.01; break;
    }
    f.FalloffTable[size_t(i)] = t;
  }
}

void WarpDab(WarpField& f, const uint8_t* backup, uint8_t* work, int32_t stride, int32_t cx, int32_t cy, double dx,
             double dy, int32_t radius, int32_t tool) {
  const int32_t w = f.Width, h = f.Height;
  const int32_t r = std::min(radius, f.MaxRadius);
  if (w < 2 || h < 2 || r < 1) return;
  // Offsets from the centre, cut so that cx + ox stays within the picture. With cx = 3 and r = 10
  // they start at -3; with cx = -3 they start at 3.
  const int64_t ox0 = -std::min<int64_t>(cx, r), ox1 = int64_t(cx) + r < w ? r : int64_t(w) - 1 - cx;
  const int64_t oy0 = -std::min<int64_t>(cy, r), oy1 = int64_t(cy) + r < h ? r : int64_t(h) - 1 - cy;
  if (ox0 > ox1 || oy0 > oy1) return;
  const int64_t r2 = int64_t(r) * r, side = 2 * int64_t(r) + 1;
  const bool alongX = std::abs(dy) <= std::abs(dx);
  for (int64_t oy = oy0; oy <= oy1; ++oy)
    for (int64_t ox = ox0; ox <= ox1; ++ox) {
      const int64_t d2 = ox * ox + oy * oy;
      if (d2 >= r2) continue;
      const int32_t x = int32_t(cx + ox), y = int32_t(cy + oy);
      const size_t at = size_t(y) * size_t(w) + size_t(x);
      // d2 is below r2, so the index stays below 250; r = 10 and d2 = 36 give entry 90.
      const double g = f.FalloffTable[size_t(d2 * 250 / r2)];
      double nu, nv;
      if (tool == LiquefyTool::Reconstruct) {
        nu = g * f.DisplacementX[at];
        nv = g * f.DisplacementY[at];
      } else {
        double u = 0, v = 0;
        switch (tool) {
          case LiquefyTool::Forward: u = g * dx, v = g * dy; break;
          // The offset turned by a right angle and scaled by g, so the source point moves along
          // the circle around the centre.
          case LiquefyTool::TwirlClockwise: u = -g * double(oy), v = g * double(ox); break;
          case LiquefyTool::TwirlAnticlockwise: u = g * double(oy), v = -g * double(ox); break;
          // Reads from further out, at (1 + g) times the offset, which shrinks the content; the
          // next case reads from further in.
          case LiquefyTool::Pucker: u = g * double(ox), v = g * double(oy); break;
          case LiquefyTool::Bloat: u = -g * double(ox), v = -g * double(oy); break;
          case LiquefyTool::PushUpLeft:
            // The push shifts at right angles to the dominant axis of the step, by that axis's
            // signed component.
            if (alongX) u = 0, v = g * dx;
            else u = g * dy, v = 0;
            break;
          case LiquefyTool::PushDownRight:
            if (alongX) u = 0, v = -g * dx;
            else u = -g * dy, v = 0;
            break;
          case LiquefyTool::MirrorUpLeft:
            if (alongX) u = g * dx, v = g * dx;
            else u = g * dy, v = g * dy;
            break;
          case LiquefyTool::MirrorDownRight:
            if (alongX) u = -g * dx, v = -g * dx;
            else u = -g * dy, v = -g * dy;
            break;
          default: break;
        }
        // The step composed with the earlier warps.
        nu = u, nv = v;
        const double sx = x + u, sy = y + v;
        // SampleField needs a neighbour to the right and below. Where the stepped point has none,
        // the step counts alone, without the earlier displacement.
        if (sx >= 0 && sx < w - 1 && sy >= 0 && sy < h - 1) {
          nu += SampleField(f.DisplacementX, w, sx, sy);
          nv += SampleField(f.DisplacementY, w, sx, sy);
        }
        // Keeps the stored source point inside the picture, so repeated dabs cannot carry it
        // further and further out.
        if (x + nu < 0) nu = -x;
        else if (x + nu >= w) nu = w - 1 - x;
        if (y + nv < 0) nv = -y;
        else if (y + nv >= h) nv = h - 1 - y;
      }
      const size_t k = size_t((oy + r) * side + (ox + r));
      f.DabBufferX[k] = nu;
      f.DabBufferY[k] = nv;
      // Reading the backup instead of the work keeps repeated dabs from blurring the picture again
      // and again.
      BilinearSample(backup, stride, w, h, x + nu, y + nv, work + int64_t(y) * stride + int64_t(x) * 3);
    }
  // The first pass read the field as it was before this dab.
  for (int64_t oy = oy0; oy <= oy1; ++oy)
    for (int64_t ox = ox0; ox <= ox1; ++ox) {
      // The same disc test as in the first pass; outside it the dab buffers hold values of earlier
      // dabs or zeros.
      if (ox * ox + oy * oy >= r2) continue;
      const size_t at = size_t(cy + oy) * size_t(w) + size_t(cx + ox), k = size_t((oy + r) * side + (ox + r));
      f.DisplacementX[at] = f.DabBufferX[k];
      f.DisplacementY[at] = f.DabBufferY[k];
    }
}

void WarpStroke(WarpField& f, const uint8_t* backup, uint8_t* work, int32_t stride, int32_t x1, int32_t y1, int32_t x2,
                int32_t y2, int32_t radius, int32_t tool) {
  if (radius < 1) return;
  const double dx = double(x1) - x2, dy = double(y1) - y2;
  // A distance of 30 with radius 10 gives 30 x 2 / 10 + 1 = 7 dabs. A click without movement still
  // gives one, with a zero step, which the twirls, pucker, bloat and reconstruct act on. The cap
  // bounds the count before it becomes an integer.
  const int32_t n = std::max(1, RoundHalfEven(std::min(std::sqrt(dx * dx + dy * dy) * 2 / radius + 1, 1.0e6)));
  const double sx = dx / n, sy = dy / n;
  // Starts one step away from (x2, y2), so the last of the n dabs falls on (x1, y1).
  double px = x2 + sx, py = y2 + sy;
  for (int32_t i = 0; i < n; ++i, px += sx, py += sy)
    WarpDab(f, backup, work, stride, RoundHalfEven(px), RoundHalfEven(py), sx, sy, radius, tool);
}

}  // namespace retouch
