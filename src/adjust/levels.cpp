#include <cmath>

#include "adjust/tone_table.h"
#include "base/pixel_math.h"
#include "image/cimage.h"

CImage::ToneTable CImage::GetAdjustLevelArray(int32_t inputLeftLimit, int32_t inputMiddle, int32_t inputRightLimit,
                                              int32_t outputLeftLimit, int32_t outputRightLimit, int32_t /*shadow*/,
                                              int32_t /*highlight*/) {
  const int32_t left = Clamp(inputLeftLimit, 0, 253);
  const int32_t right = Clamp(inputRightLimit, 2, 255);
  int32_t middle = Clamp(inputMiddle, 1, 254);
  if (middle > right) middle = right - 1;
  if (middle < left) middle = left + 1;
  const int32_t outLeft = Clamp(outputLeftLimit, 0, 255);
  const int32_t outRight = Clamp(outputRightLimit, 0, 255);

  const double span = double(right) - left;
  // A grey point on the middle of the input range (to half a level) is a straight
  // line, so the default points 0, 127 or 128, 255 leave every tone where it is.
  const bool straight = std::fabs(middle - (double(left) + right) / 2) <= 0.5;
  const double g = straight ? 1.0 : std::log(0.5) / std::log((middle - left) / span);
  // With the grey point on the white point the curve has no exponent; its limit is a
  // step, which the middle of the output range stands for.
  const bool flat = middle >= right;
  ToneTable t;
  for (int32_t i = 0; i < 256; ++i) {
    double v;
    if (i < left) v = outLeft;
    else if (i > right) v = outRight;
    else if (flat) v = (double(outLeft) + outRight) / 2;
    else v = outLeft + (double(outRight) - outLeft) * std::pow((i - left) / span, g);
    t[size_t(i)] = ToneByte(v);
  }
  return t;
}
