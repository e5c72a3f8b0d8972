#include <array>

#include "adjust/hls_model.h"
#include "adjust/tone_walk.h"

namespace {

struct HlsShift {
  int32_t HueOffset = 0, SatOffset = 0;
  bool Colorize = false;
  std::array<int32_t, 256> Light{};

  void Apply(uint8_t& r, uint8_t& g, uint8_t& b) const {
    const HlsColour c = ToHls(r, g, b);
    int32_t h = Colorize ? HueOffset + 720 : c.H + HueOffset;
    // Onto the circle; 1440 itself stays, the same colour as 0. Offsets beyond the
    // dialog's range wrap as often as they need.
    if (h < 0 || h > 1440) h = (h % 1440 + 1440) % 1440;
    const int32_t s = Clamp(c.S + SatOffset, 0, 1024);
    int32_t nr, ng, nb;
    FromHls(h, s, c.L2, nr, ng, nb);
    r = uint8_t(Light[size_t(nr)]);
    g = uint8_t(Light[size_t(ng)]);
    b = uint8_t(Light[size_t(nb)]);
  }
};

HlsShift MakeShift(int32_t hue, int32_t saturation, int32_t lightness, bool colorize) {
  HlsShift s;
  s.HueOffset = RoundHalfEven(double(hue) * 1440.0 / 360.0);
  s.SatOffset = RoundHalfEven(double(saturation) * 1024.0 / 100.0);
  s.Colorize = colorize;
  for (int32_t v = 0; v < 256; ++v) {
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
      MapPixelColours(*this, [&](uint8_t& r, uint8_t& g, uint8_t& b) { shift.Apply(r, g, b); });
    }
    return true;
  });
}
