/*
 * Works the angle dial both ways: pointer to radians to whole degrees after a drag, and typed
 * degrees to radians to a drawn hand. Angles start at the right and grow counter-clockwise, while
 * picture rows grow downwards, so y is subtracted from the centre, 18, on reading and on drawing.
 */
#include "filterui/angle_dial.h"

#include <cmath>

#include <QPainter>

namespace filterui {

double VectorToAngle(double dy, double dx) {
  if (dx > 0 && dy > 0) return std::atan(dy / dx);
  if (dx > 0 && dy < 0) return 6.2831853071794 - std::atan(-dy / dx);
  // Covers both left quadrants: for dy = 1, dx = -1 the arctangent is -45 degrees, and half a turn
  // makes it 135.
  if (dx < 0 && dy != 0) return std::atan(dy / dx) + kDialPi;
  if (dx < 0) return kDialPi;
  if (dx == 0 && dy > 0) return kDialPi / 2;
  if (dx == 0 && dy < 0) return 3 * kDialPi / 2;
  return 0;
}

double DialAngleAt(double x, double y) { return VectorToAngle(18 - y, x - 18); }

int32_t ShownDegrees(double radians) {
  // A full turn less a hair still shows as 359.
  const int32_t d = int32_t(std::floor(radians * 180 / kDegreesPi));
  // A full turn divides out to just over 360 and is held at 359.
  return d < 0 ? 0 : (d > 359 ? 359 : d);
}

double RadiansOf(int32_t degrees) { return degrees / 180.0 * kDialPi; }

std::optional<int32_t> AngleWheelStep(int32_t degrees, uint32_t wParam) {
  if (degrees < 0 || degrees > 359) return std::nullopt;
  if (int32_t(wParam) <= 0) return degrees > 0 ? degrees - 1 : 359;
  return degrees < 359 ? degrees + 1 : 0;
}

int32_t SignedDegrees(int32_t degrees) { return degrees > 180 ? degrees - 360 : degrees; }

void DrawAngleDial(QImage& picture, double radians, uint32_t argb, uint32_t backColorRgb) {
  picture.fill(QColor::fromRgb(backColorRgb));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor::fromRgba(argb), 1));
  p.drawEllipse(QRectF(17, 17, 2, 2));
  p.drawEllipse(QRectF(0, 0, 35, 35));
  p.drawLine(QPointF(18, 18), QPointF(18 + 18 * std::cos(radians), 18 - 18 * std::sin(radians)));
}

}  // namespace filterui
