#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class QImage;

// One background of the about box. The constructor prepares the effect's buffers once;
// every call of DrawFrame then draws one complete frame into the window's back buffer
// (an RGB32 picture of the box's client size). The pointer calls get positions in the
// window's pixels.
class AboutEffect {
 public:
  virtual ~AboutEffect() = default;
  virtual void DrawFrame(QImage& window) = 0;
  virtual void PointerMoved(double /*x*/, double /*y*/) {}
  virtual void LeftPressed(double /*x*/, double /*y*/) {}
  virtual void ButtonReleased() {}
};

// The effects by number: 0 water, 1 clouds, 2 fireworks, 3 blur, 4 circle inversion.
// photo holds the sample picture's file bytes (a missing or damaged picture shows black).
std::unique_ptr<AboutEffect> MakeAboutEffect(int32_t number, const std::vector<uint8_t>& photo, int32_t width,
                                             int32_t height);
