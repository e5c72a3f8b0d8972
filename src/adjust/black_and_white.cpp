/*
 * Turns colour pixels to grey with six hue weights, then tints the result with one hue if asked.
 * BlackAndWhite prepares the weights and a 256-entry table per output channel once, so a pixel
 * costs one Grey call and three lookups.
 */
#include <array>

#include "adjust/hls_model.h"
#include "adjust/percent_steps.h"
#include "adjust/tone_walk.h"

namespace {

// Six hue weights in 1/128 steps.
struct GreyWeights {
  int32_t Red, Yellow, Green, Cyan, Blue, Magenta;

  // Starts from the smallest channel and adds the weighted gaps above it: largest to middle by the
  // primary's weight, middle to smallest by the secondary's. With Red 64 and Yellow 32, (200, 100,
  // 50) gives 50 + (6400 + 1600) / 128 = 112. Equal channels keep their value whatever the
  // weights.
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
    // The two ends m and l2 - m average to the grey: grey 100 at sat 50 gives 50 and 150.
    const int64_t m = l2 <= 255 ? (100 - int64_t(sat)) * l2 / 200 : l2 / 2 - (510 - l2) * sat / 200;
    int64_t r, g, b;
    SectorColour<int64_t>(hue, 60, m, l2 - m, r, g, b);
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
    MapPixelColours(*this, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
      const uint8_t grey = w.Grey(r, g, b);
      r = tint.R[grey];
      g = tint.G[grey];
      b = tint.B[grey];
    });
    return true;
  });
}
