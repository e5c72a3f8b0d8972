#pragma once
#include <cstdint>
#include <vector>

#include "dialogs/about/about_effect.h"
#include "dialogs/about/padded_photo.h"

// Circle inversion of the sample picture around a centre: a point at distance r samples
// the picture at distance a x r / (r^2 + 1) in the same direction. Moving the pointer
// moves the centre; dragging with the left button sets the strength a. The frame is
// computed in frame coordinates (rows from the bottom) from the picture's rows from the
// top, so the picture stands upside down.
class InversionEffect : public AboutEffect {
 public:
  InversionEffect(const std::vector<uint8_t>& photo, int32_t width, int32_t height);

  void DrawFrame(QImage& window) override;
  void PointerMoved(double x, double y) override;
  void LeftPressed(double x, double y) override;
  void ButtonReleased() override { dragging_ = false; }

  int32_t EffectAmount() const { return amount_; }
  int32_t CentreX() const { return cx_; }
  int32_t CentreY() const { return cy_; }
  // The frame, bottom row first.
  const std::vector<uint32_t>& FrameBits() const { return frame_; }
  const PaddedPhoto& Photo() const { return photo_; }

 private:
  void DrawInversionFrame(int32_t a, int32_t cx, int32_t cy);

  int32_t w_, h_;
  PaddedPhoto photo_;
  std::vector<uint32_t> frame_;
  int32_t amount_ = 6400;
  int32_t cx_, cy_;
  bool dragging_ = false;
  int32_t anchorX_ = 0, anchorY_ = 0;
  // What the frame now shows; a strength of -1 stands for none yet.
  int32_t shownAmount_ = -1, shownX_ = 0, shownY_ = 0;
};
