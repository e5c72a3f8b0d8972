#pragma once
#include <cstdint>
#include <vector>

#include "dialogs/about/about_effect.h"
#include "dialogs/about/padded_photo.h"

// Water ripples over the sample picture: two wave states and a scratch map of
// width x height cells (row x width + column, top row first), a random drop every frame
// and one under the moving pointer; the picture is shown displaced by the slope of the
// water.
class WaterEffect : public AboutEffect {
 public:
  WaterEffect(const std::vector<uint8_t>& photo, int32_t width, int32_t height);

  void DrawFrame(QImage& window) override;
  void PointerMoved(double x, double y) override;

  // The newer wave state, which drops and the pointer disturb, and the one the frame shows.
  const std::vector<int32_t>& Current() const { return a_; }
  const std::vector<int32_t>& Shown() const { return b_; }
  // The frame, bottom row first.
  const std::vector<uint32_t>& FrameBits() const { return frame_; }
  const PaddedPhoto& Photo() const { return photo_; }

 private:
  void Drop();
  void WaveStep();
  void SmoothHeightMap(int32_t radius);
  void Refract();

  int32_t w_, h_;
  PaddedPhoto photo_;
  std::vector<uint32_t> frame_;
  std::vector<int32_t> a_, b_, s_;
  // The column sums and counts of the smoothing, with `radius` spare entries at each end.
  std::vector<int64_t> columnSums_;
  std::vector<int32_t> columnCounts_;
};
