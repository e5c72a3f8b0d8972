#include "controls/cool_tabs_faces.h"

namespace controls {

namespace {

constexpr QRgb kBackground = 0xFFC0C0C0;
constexpr QRgb kOutline = 0xFF000000;
constexpr QRgb kInactiveEven = 0xFFCBCBCB, kInactiveOdd = 0xFFCACACA;
constexpr QRgb kActiveTopRow = 0xFFFFFFFF, kActiveFill = 0xFFEDEDED;
constexpr int kSlant = kCoolTabFaceHeight - 1;

// The pixel of a face of the given width at (x, y); active faces have the light fill.
QRgb FacePixel(int width, bool active, int x, int y) {
  const int edge = width - 1 - kSlant + y;  // the slanted right edge on row y
  if (x > edge) return kBackground;
  if (x == 0 || y == 0 || y == kCoolTabFaceHeight - 1 || x == edge) return kOutline;
  if (!active) return ((x + y) & 1) ? kInactiveOdd : kInactiveEven;
  return y == 1 ? kActiveTopRow : kActiveFill;
}

constexpr int kInactiveWidth = 64, kActiveWidth = 63;

QImage MakeFace(int width, bool active, bool nextShowing) {
  QImage face(width, kCoolTabFaceHeight, QImage::Format_RGB32);
  for (int y = 0; y < kCoolTabFaceHeight; ++y) {
    auto* row = reinterpret_cast<QRgb*>(face.scanLine(y));
    for (int x = 0; x < width; ++x) {
      QRgb c = FacePixel(width, active, x, y);
      // Where the active face leaves the grey, the next tab (which it covers) shows.
      if (nextShowing && c == kBackground && x >= kCoolTabPitch) {
        c = FacePixel(kInactiveWidth, false, x - kCoolTabPitch, y);
      }
      row[x] = c;
    }
  }
  return face;
}

}  // namespace

QImage CoolTabInactiveFace() {
  static const QImage face = MakeFace(kInactiveWidth, false, false);
  return face;
}

QImage CoolTabActiveLastFace() {
  static const QImage face = MakeFace(kActiveWidth, true, false);
  return face;
}

QImage CoolTabActiveWithNextFace() {
  static const QImage face = MakeFace(kActiveWidth, true, true);
  return face;
}

}  // namespace controls
