#pragma once
#include <cstdint>

#include <QTransform>

// Logical-to-device mapping of a playing metafile: map mode, window and viewport,
// and the world transform of enhanced metafiles.
namespace platform::metafile {

namespace MapMode {
constexpr int32_t Text = 1, LoMetric = 2, HiMetric = 3, LoEnglish = 4, HiEnglish = 5, Twips = 6, Isotropic = 7,
                  Anisotropic = 8;
}

struct Mapping {
  int32_t Mode = MapMode::Text;
  double WindowOrgX = 0, WindowOrgY = 0, WindowExtX = 1, WindowExtY = 1;
  double ViewportOrgX = 0, ViewportOrgY = 0, ViewportExtX = 1, ViewportExtY = 1;
  QTransform World;
  // Device pixels per millimetre, for the metric and English modes.
  double PixelsPerMmX = 96 / 25.4, PixelsPerMmY = 96 / 25.4;

  // Extents of 0 would make the mapping divide by zero; such calls are refused, as
  // the platform refuses them, and leave the mapping as it was.
  bool SetMode(int32_t mode);
  bool SetWindowExt(double x, double y);
  bool SetViewportExt(double x, double y);
  // Extent := extent * xNum / xDenom (and the same for y); refused on a zero term.
  bool ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
  bool ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
  // Refused for values that are not finite or a transform that cannot be inverted.
  bool SetWorld(const QTransform& t);

  // Page space (after the world transform) to device.
  QTransform Page() const;
  // Logical to device: world, then page.
  QTransform LogicalToDevice() const { return World * Page(); }
};

}  // namespace platform::metafile
