/*
 * Turns the dialog's hue, saturation and lightness into one HlsShift and applies it to the
 * palette's entries or to the pixels themselves. The shift is built once per run and then only
 * read, by the plain Apply and by the wide lanes alike.
 */
#include <array>

#include "adjust/hls_model.h"
#include "adjust/hue_saturation_lanes.h"
#include "adjust/tone_walk.h"

using huesaturation::HlsShift;

namespace {

HlsShift MakeShift(int32_t hue, int32_t saturation, int32_t lightness, bool colorize) {
  HlsShift s;
  s.HueOffset = RoundHalfEven(double(hue) * huesaturation::kHueTurn / 360.0);
  s.SatOffset = RoundHalfEven(double(saturation) * huesaturation::kFullSaturation / 100.0);
  s.Colorize = colorize;
  for (int32_t v = 0; v < 256; ++v) {
    // Darkening scales a level by its own value, lightening by its distance from 255, so the ends
    // stay in range: at 50, level 100 becomes 100 + 50 * 155 / 100 = 177; at -50 it becomes 50.
    const int64_t w = lightness < 0 ? v : 255 - v;
    s.Light[size_t(v)] = ClampToByte(int32_t(Clamp<int64_t>(v + int64_t(lightness) * w / 100, 0, 255)));
  }
  return s;
}

}  // namespace

bool CImage::AdjustHLS(int32_t hue, int32_t saturation, int32_t lightness, bool colorize) {
  return RunOperation(*this, "色相/饱和度", ChangeKind::Pixels, [&](OperationScope&) {
    // The model's round trip moves some colours by a level or two; an untouched
    // dialog must leave the picture as it is.
    if (hue == 0 && saturation == 0 && lightness == 0 && !colorize) return true;
    const HlsShift shift = MakeShift(hue, saturation, lightness, colorize);
    const int32_t format = PixelFormat();
    if (IsPaletteImage(format)) {
      MapPalette(*this, [&](uint8_t& r, uint8_t& g, uint8_t& b) { shift.Apply(r, g, b); });
    } else {
      const huesaturation::ShiftForms lanes = huesaturation::ShiftFormsAt(Simd::Active());
      MapPixelColours(
          *this, [&](uint8_t& r, uint8_t& g, uint8_t& b) { shift.Apply(r, g, b); },
          [&](const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
            return lanes.Front ? lanes.Front(shift, in, out, n, bpp) : 0;
          });
    }
    return true;
  });
}
