#include <cmath>

#include "adjust/tone_walk.h"
#include "image/ops/operation_frame.h"

namespace {
constexpr const char* kCurveCaption = "曲线";
constexpr const char* kPaletteCaption = "调色板";
}  // namespace

bool CImage::Curve(const ToneTable& tableR, const ToneTable& tableG, const ToneTable& tableB) {
  return RunOperation(*this, kCurveCaption, ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    if (IsPaletteImage(format)) {
      MapPaletteByTables(*this, tableR, tableG, tableB);
    } else if (ToneBytesPerPixel(format) > 0) {
      // A grey byte is its green as much as any channel; callers pass equal tables
      // for grey images but for the curves dialog's colour presets.
      const bool whole = MaskReader::Of(*this).UseDefault;
      MapPixelsByTables(*this, whole, tableR, tableG, tableB, tableG);
    }
    return true;
  });
}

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

bool CImage::ReplacePalette(const ColorPalette& palette) {
  OperationScope scope(*this, kPaletteCaption, ChangeKind::Pixels);
  // The record, the section's colour table and the bitmap's palette together.
  SetPalette(palette);
  return true;
}
