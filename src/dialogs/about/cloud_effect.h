#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "dialogs/about/about_effect.h"

// Drifting clouds: three fractal layers of width x height cells (0 to 255, row x width +
// column) summed into a sky palette from blue to white. The first layer drifts by the
// drift, the second at half its speed, the third stands still; the direction of the
// pointer's movement steers the drift.
class CloudEffect : public AboutEffect {
 public:
  CloudEffect(int32_t width, int32_t height);

  void DrawFrame(QImage& window) override;
  void PointerMoved(double x, double y) override;

  // One layer of plasma noise on a 256 x 256 grid that wraps, scaled to the window; it
  // draws its own random numbers.
  static void MakeCloudLayer(std::vector<int32_t>& layer, int32_t width, int32_t height);
  // rounded (Rnd x amplitude + value - amplitude / 2), limited to 0 to 255.
  static int32_t DisplaceValue(int32_t value, int32_t amplitude);

  struct Offset {
    int32_t X = 0, Y = 0;
  };
  const std::vector<int32_t>& Layer(int32_t k) const { return layers_[size_t(k)]; }
  const Offset& LayerOffset(int32_t k) const { return offsets_[size_t(k)]; }
  int32_t DriftX() const { return driftX_; }
  int32_t DriftY() const { return driftY_; }
  const std::array<uint32_t, 768>& SkyPalette() const { return palette_; }
  // The frame, bottom row first.
  const std::vector<uint32_t>& CloudFrame() const { return frame_; }

 private:
  void DrawCloudFrame();

  int32_t w_, h_;
  std::array<std::vector<int32_t>, 3> layers_;
  std::vector<uint32_t> frame_;
  std::vector<int32_t> columnWrap_, rowWrap_;
  std::array<Offset, 3> offsets_{};
  int32_t driftX_ = 2, driftY_ = 1;
  std::array<uint32_t, 768> palette_{};
  int32_t lastX_ = 0, lastY_ = 0;
};
