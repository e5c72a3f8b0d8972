/*
 * Bends the sample picture around a movable centre. The pointer handlers only store a new strength
 * and centre; DrawFrame then has the frame recomputed if one of these differs from what was last
 * drawn, and copies it to the window in either case.
 */
#include "dialogs/about/inversion_effect.h"

#include <cmath>
#include <limits>

#include "base/pixel_math.h"
#include "dialogs/about/window_frame.h"

namespace {

// Pointer positions far outside the window still give integers.
int32_t RoundedClamped(double v) {
  constexpr double kMost = double(std::numeric_limits<int32_t>::max());
  return RoundHalfEven(Clamp(v, -kMost, kMost));
}

// One channel of the four neighbours, weighted by 10-bit fractions.
inline uint32_t Sample(uint32_t p0, uint32_t p1, uint32_t q0, uint32_t q1, int32_t fx, int32_t fy, int shift) {
  // The four weights add up to 1024 x 1024 = 1048576, the divisor below, so the result stays
  // within 0 to 255. The largest sum, 255 x 1048576 = 267386880, fits in 32 bits.
  const int32_t a = int32_t((p0 >> shift) & 0xFF), b = int32_t((p1 >> shift) & 0xFF);
  const int32_t c = int32_t((q0 >> shift) & 0xFF), d = int32_t((q1 >> shift) & 0xFF);
  const int32_t value = ((c * (1024 - fx) + d * fx) * fy + (a * (1024 - fx) + b * fx) * (1024 - fy)) / 1048576;
  return uint32_t(value) << shift;
}

}  // namespace

InversionEffect::InversionEffect(const std::vector<uint8_t>& photo, int32_t width, int32_t height)
    : w_(width),
      h_(height),
      photo_(photo, width, height),
      frame_(size_t(width) * size_t(height), 0),
      cx_(RoundHalfEven(width / 2.0)),
      cy_(RoundHalfEven(height / 2.0)) {}

void InversionEffect::DrawFrame(QImage& window) {
  DrawInversionFrame(amount_, cx_, cy_);
  AboutFrame::ShowBottomUp(frame_, w_, h_, window);
}

void InversionEffect::LeftPressed(double x, double y) {
  dragging_ = true;
  anchorX_ = RoundedClamped(x);
  anchorY_ = RoundedClamped(y);
}

void InversionEffect::PointerMoved(double x, double y) {
  if (dragging_) {
    const double dx = x - anchorX_, dy = y - anchorY_;
    // Squared distance from the press point times 5: dragged 30 right and 40 down, (900 + 1600) x
    // 5 = 12500.
    amount_ = RoundedClamped((dx * dx + dy * dy) * 5.0);
  }
  cx_ = RoundedClamped(x);
  // The pointer counts rows from the top, the frame from the bottom: with a height of 361, y = 0
  // gives 360.
  cy_ = RoundedClamped(h_ - y - 1.0);
}

void InversionEffect::DrawInversionFrame(int32_t a, int32_t cx, int32_t cy) {
  if (a == shownAmount_ && cx == shownX_ && cy == shownY_) return;
  const double strength = a;
  for (int32_t i = 0; i < h_; ++i) {
    const double dy = double(i) - cy;
    uint32_t* out = frame_.data() + size_t(i) * size_t(w_);
    for (int32_t j = 0; j < w_; ++j) {
      const double dx = double(j) - cx;
      // The added 1 keeps the divisor above zero at the centre itself. With strength 6400, a point
      // 160 to the right samples at 6400 x 160 / 25601, about 40 to the right.
      const double d = dx * dx + dy * dy + 1.0;
      double sx = cx + strength * dx / d;
      double sy = cy + strength * dy / d;
      // These limits keep ix + 1 at most w_ and iy + 1 at most h_, both inside the padded photo.
      if (sx < 0) sx = 0;
      if (sx >= w_) sx = w_ - 1;
      if (sy < 0) sy = 0;
      if (sy >= h_) sy = h_ - 1;
      const int32_t ix = int32_t(std::floor(sx)), iy = int32_t(std::floor(sy));
      const int32_t fx = RoundHalfEven((sx - ix) * 1024.0), fy = RoundHalfEven((sy - iy) * 1024.0);
      const uint32_t* upper = photo_.Row(iy) + ix;
      const uint32_t* lower = photo_.Row(iy + 1) + ix;
      out[j] = Sample(upper[0], upper[1], lower[0], lower[1], fx, fy, 0) |
               Sample(upper[0], upper[1], lower[0], lower[1], fx, fy, 8) |
               Sample(upper[0], upper[1], lower[0], lower[1], fx, fy, 16);
    }
  }
  shownAmount_ = a;
  shownX_ = cx;
  shownY_ = cy;
}
