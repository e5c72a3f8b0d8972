/*
 * Shows the photo through a Gaussian blur whose radius follows the pointer. Pointer moves only
 * store the wanted radius; the next frame applies it and copies the image to the window. The
 * radius last applied is remembered, so a still pointer costs no new blur.
 */
#include "dialogs/about/blur_effect.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "base/pixel_math.h"
#include "dialogs/about/window_frame.h"
#include "formats/utility_codecs.h"
#include "platform/picture.h"

namespace {

// The radius for a pointer at (x, y); far outside the window it stays an integer.
int32_t RadiusAt(double x, double y, int32_t width, int32_t height) {
  const double dx = x - width / 2.0, dy = y - height / 2.0;
  // In a 495 x 361 box the point (0, 0) is about 306.3 pixels from the centre, giving 76.6 and so
  // radius 77.
  const double r = std::sqrt(dx * dx + dy * dy) / 4.0;
  return RoundHalfEven(std::min(r, double(std::numeric_limits<int32_t>::max())));
}

}  // namespace

BlurEffect::BlurEffect(const std::vector<uint8_t>& photo, int32_t width, int32_t height)
    : w_(width), h_(height), amount_(RadiusAt(0, 0, width, height)) {
  const std::shared_ptr<StdPicture> picture = Utility::PictureFromBytes(photo);
  if (!picture || !image_.LoadPictureFromStdPicture(picture.get())) image_.CreateNewImage(width, height, 24, 0);
  // Attached after the load, so the selected area is the whole picture.
  image_.SetSelection(&selection_);
  if (image_.Pointer())
    keptRows_.assign(image_.Pointer(), image_.Pointer() + size_t(image_.Stride()) * size_t(image_.Height()));
}

BlurEffect::~BlurEffect() {
  // The selection is declared after the image and so destroyed before it; the image must let go of
  // it first.
  image_.SetSelection(nullptr);
  image_.DisposeResource();
}

void BlurEffect::DrawFrame(QImage& window) {
  DrawBlurFrame(amount_);
  AboutFrame::ShowImage(image_, window);
}

void BlurEffect::PointerMoved(double x, double y) { amount_ = RadiusAt(x, y, w_, h_); }

void BlurEffect::DrawBlurFrame(int32_t radius) {
  if (radius == shownRadius_) return;
  // Each blur starts from the kept rows, because blurring the shown picture again would add up.
  if (!keptRows_.empty()) std::memcpy(image_.Pointer(), keptRows_.data(), keptRows_.size());
  if (radius > 0) image_.GaussianBlur(radius);
  shownRadius_ = radius;
}
