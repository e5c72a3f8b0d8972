#pragma once
#include <cstdint>
#include <vector>

#include "dialogs/about/about_effect.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"

// The sample picture blurred by the pointer's distance from the window's centre: sharp
// in the middle, radius 77 in a corner of the 495 x 361 box. The picture is blurred again
// only when the radius changes.
class BlurEffect : public AboutEffect {
 public:
  BlurEffect(const std::vector<uint8_t>& photo, int32_t width, int32_t height);
  ~BlurEffect() override;

  void DrawFrame(QImage& window) override;
  void PointerMoved(double x, double y) override;

  int32_t EffectAmount() const { return amount_; }
  // The radius of the picture now in the image.
  int32_t ShownRadius() const { return shownRadius_; }
  const CImage& Picture() const { return image_; }

 private:
  void DrawBlurFrame(int32_t radius);

  int32_t w_, h_;
  CImage image_;
  CSelection selection_;
  std::vector<uint8_t> keptRows_;
  int32_t amount_;
  int32_t shownRadius_ = 0;
};
