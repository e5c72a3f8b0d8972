/*
 * Turns a map mode, window and viewport into the transform from page space to device. The setters
 * check their arguments first and return false with the fields untouched, so the extents they
 * store are finite and nonzero and Page can divide by the window's. Page works from the current
 * fields on each call and keeps no result, while the Scale calls build on the extents set before
 * them.
 */
#include "platform/metafile/mapping.h"

#include <cmath>

namespace platform::metafile {

namespace {

bool Usable(double v) { return std::isfinite(v) && v != 0; }

// Millimetres per logical unit of the fixed modes.
double FixedUnitMm(int32_t mode) {
  switch (mode) {
    case MapMode::LoMetric: return 0.1;
    case MapMode::HiMetric: return 0.01;
    case MapMode::LoEnglish: return 0.254;
    case MapMode::HiEnglish: return 0.0254;
    case MapMode::Twips: return 25.4 / 1440;
    // Zero tells Page that the mode has no fixed unit.
    default: return 0;
  }
}

}  // namespace

bool Mapping::SetMode(int32_t mode) {
  if (mode < MapMode::Text || mode > MapMode::Anisotropic) return false;
  Mode = mode;
  return true;
}

bool Mapping::SetWindowExt(double x, double y) {
  if (!Usable(x) || !Usable(y)) return false;
  WindowExtX = x;
  WindowExtY = y;
  return true;
}

bool Mapping::SetViewportExt(double x, double y) {
  if (!Usable(x) || !Usable(y)) return false;
  ViewportExtX = x;
  ViewportExtY = y;
  return true;
}

bool Mapping::ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom) {
  if (!Usable(xNum) || !Usable(xDenom) || !Usable(yNum) || !Usable(yDenom)) return false;
  // The setter checks again, since finite factors can still multiply to infinity or underflow to
  // zero.
  return SetWindowExt(WindowExtX * xNum / xDenom, WindowExtY * yNum / yDenom);
}

bool Mapping::ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom) {
  if (!Usable(xNum) || !Usable(xDenom) || !Usable(yNum) || !Usable(yDenom)) return false;
  return SetViewportExt(ViewportExtX * xNum / xDenom, ViewportExtY * yNum / yDenom);
}

bool Mapping::SetWorld(const QTransform& t) {
  const double v[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
  for (double x : v)
    if (!std::isfinite(x)) return false;
  const double det = t.m11() * t.m22() - t.m12() * t.m21();
  if (!Usable(det)) return false;
  // Built from the six checked values alone, so a projective part of t is dropped.
  World = QTransform(t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
  return true;
}

QTransform Mapping::Page() const {
  double sx = 1, sy = 1;
  if (const double mm = FixedUnitMm(Mode); mm > 0) {
    sx = mm * PixelsPerMmX;
    sy = -mm * PixelsPerMmY;  // these modes count y upwards
  } else if (Mode == MapMode::Isotropic || Mode == MapMode::Anisotropic) {
    sx = ViewportExtX / WindowExtX;
    sy = ViewportExtY / WindowExtY;
    if (Mode == MapMode::Isotropic) {
      // Equal units on both axes: the smaller scale wins, each axis keeps its sign.
      const double s = std::min(std::fabs(sx), std::fabs(sy));
      // Scales of 2 and -1 become 1 and -1.
      sx = std::copysign(s, sx);
      sy = std::copysign(s, sy);
    }
  }
  // device = (logical - windowOrg) * scale + viewportOrg
  return QTransform(sx, 0, 0, sy, ViewportOrgX - WindowOrgX * sx, ViewportOrgY - WindowOrgY * sy);
}

}  // namespace platform::metafile
