/*
 * Paints an angle gradient over the selected pixels: the two points become the angle kind, which
 * the shared frame asks for each pixel's ramp entry.
 */
#include "color/gradient_frame.h"

bool CImage::AngleGradient(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const std::vector<int32_t>& colorArray,
                           const std::vector<float>& positionArray, int32_t blendOp, int32_t opacity, bool invert,
                           bool dither, bool useTransparent) {
  return RunRampGradient(*this, "角度渐变", colorArray, positionArray, blendOp, opacity, invert, dither,
                         useTransparent, GradientPositions::Angle(x1, y1, x2, y2));
}
