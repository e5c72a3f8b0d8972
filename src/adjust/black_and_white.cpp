#include <array>

#include "adjust/percent_steps.h"
#include "adjust/tone_walk.h"

namespace {

// Six hue weights in 1/128 steps.
struct GreyWeights {
  int32_t Red, Yellow, Green, Cyan, Blue, Magenta;

  uint8_t Grey(int32_t r, int32_t g, int32_t b) const {
    int32_t mx, mid, mn, p, s;
    if (r >= g && r >= b) {
      mx = r; p = Red;
      if (g >= b) { mid = g; mn = b; s = Yellow; } else { mid = b; mn = g; s = Magenta; }
    } else if (g >= b) {
      mx = g; p = Green;
      if (r >= b) { mid = r; mn = b; s = Yellow; } else { mid = b; mn = r; s = Cyan; }
    } else {
      mx = b; p = Blue;
      if (r >= g) { mid = r; mn = g; s = Magenta; } else { mid = g; mn = r; s = Cyan; }
    }
    return ClampToByte(mn + (p * (mx - mid) + s * (mid - mn)) / 128);
  }
};

// The output colour of every grey level: the level itself, or tinted with one hue.
struct TintTables {
  ToneTable R, G, B;
};

TintTables MakeTint(bool useHueAndSat, int32_t hue, int32_t sat) {
  TintTables t{IdentityTable(), IdentityTable(), IdentityTable()};
  if (!useHueAndSat || sat <= 0) return t;
  for (int32_t grey = 0; grey < 256; ++grey) {
    const int64_t l2 = 2 * grey;
    const int64_t m = l2 <= 255 ? (100 - int64_t(sat)) * l2 / 200 : l2 / 2 - (510 - l2) * sat / 200;
    const int64_t M = l2 - m, range = M - m;
    int64_t r, g, b;
    if (hue <= 60) { r = M; g = m + hue * range / 60; b = m; }
    else if (hue <= 120) { r = m + (120 - hue) * range / 60; g = M; b = m; }
    else if (hue <= 180) { r = m; g = M; b = m + (hue - 120) * range / 60; }
    else if (hue <= 240) { r = m; g = m + (240 - hue) * range / 60; b = M; }
    else if (hue <= 300) { r = m + (hue - 240) * range / 60; g = m; b = M; }
    else { r = M; g = m; b = m + (360 - hue) * range / 60; }
    // Hues and saturations beyond the dialog's range reach past 0..255.
    t.R[size_t(grey)] = uint8_t(Clamp<int64_t>(r, 0, 255));
    t.G[size_t(grey)] = uint8_t(Clamp<int64_t>(g, 0, 255));
    t.B[size_t(grey)] = uint8_t(Clamp<int64_t>(b, 0, 255));
  }
  return t;
}

}  // namespace

bool CImage::BlackAndWhite(int32_t red, int32_t yellow, int32_t green, int32_t cyan, int32_t blue, int32_t magenta,
                           bool useHueAndSat, int32_t hue, int32_t sat) {
  return RunOperation(*this, "黑白", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    if (!IsToneColour(format)) return true;
    const GreyWeights w{PercentSteps(red),  PercentSteps(yellow), PercentSteps(green),
                        PercentSteps(cyan), PercentSteps(blue),   PercentSteps(magenta)};
    const TintTables tint = MakeTint(useHueAndSat, hue, sat);
    const int32_t bpp = ToneBytesPerPixel(format);
    MapPixels(*this, bpp, false, [&](const uint8_t* in, uint8_t* out, int32_t n) {
      for (int32_t i = 0; i < n; ++i, in += bpp, out += bpp) {
        const uint8_t grey = w.Grey(in[2], in[1], in[0]);
        out[0] = tint.B[grey]; out[1] = tint.G[grey]; out[2] = tint.R[grey];
      }
    });
    return true;
  });
}
