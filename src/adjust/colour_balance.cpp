/*
 * Shifts each channel by its shadow, midtone and highlight values, baked into one 256-entry table
 * per channel so that the sums are not repeated for each pixel. Two shared curves weight the
 * shifts, and the three steps of a table run in sequence, each starting from the level the last
 * one left. With preLum the looked-up colour supplies only hue and saturation, while the lightness
 * comes from the pixel as it was before the lookup.
 */
#include "adjust/colour_balance.h"

#include <array>
#include <cmath>

#include "adjust/colour_balance_lanes.h"
#include "adjust/hls_model.h"
#include "adjust/tone_walk.h"

namespace {

// The transfer curves, kept in single precision: their rounding decides some table
// entries, so they are not kept in double.
struct BalanceCurves {
  // Low climbs from 0.075 at 0 to about 1.016 at 255. Mid peaks at 0.667 at 127, is 0 at 0 and
  // 254, and dips just below 0 at 255, so a midtone value of 100 takes 255 to 253.
  std::array<float, 256> Low{}, Mid{};
  BalanceCurves() {
    for (int32_t i = 0; i < 256; ++i) {
      Low[size_t(i)] = float(1.075 - 1.0 / (i / 16.0 + 1.0));
      const double t = (i - 127.0) / 127.0;
      Mid[size_t(i)] = float(0.667 * (1.0 - t * t));
    }
  }
};

const BalanceCurves& Curves() {
  static const BalanceCurves curves;
  return curves;
}

// v + floor(curve x value), limited to 0..255; the product in double.
int32_t Shift(int32_t v, float curve, int32_t value) {
  // Floor differs from truncation below zero: at level 127 a midtone value of 1 adds 0, but -1
  // takes 1 away.
  const double d = std::floor(double(curve) * double(value));
  return int32_t(Clamp(double(v) + d, 0.0, 255.0));
}

}  // namespace

ToneTable ColourBalanceTable(int32_t shadow, int32_t middle, int32_t highlight) {
  const BalanceCurves& c = Curves();
  ToneTable t;
  for (int32_t i = 0; i < 256; ++i) {
    // The sign picks the direction in which Low is read: at level 0 a shadow value of 100 adds 7,
    // while -100 is weighted by Low[255] and clamps to 0.
    const int32_t a = Shift(i, shadow >= 1 ? c.Low[size_t(i)] : c.Low[size_t(255 - i)], shadow);
    const int32_t b = Shift(a, c.Mid[size_t(a)], middle);
    t[size_t(i)] = uint8_t(Shift(b, highlight >= 1 ? c.Low[size_t(255 - b)] : c.Low[size_t(b)], highlight));
  }
  return t;
}

bool CImage::ColorBalance(int32_t shadowCyanRed, int32_t shadowMagentaGreen, int32_t shadowYellowBlue,
                          int32_t middleCyanRed, int32_t middleMagentaGreen, int32_t middleYellowBlue,
                          int32_t highLightCyanRed, int32_t highLightMagentaGreen, int32_t highLightYellowBlue,
                          bool preLum) {
  return RunOperation(*this, "色彩平衡", ChangeKind::Pixels, [&](OperationScope&) {
    // All values 0 is the identity; with preserved luminosity the model's round trip
    // would still move colours, which an untouched dialog must not do.
    if (shadowCyanRed == 0 && shadowMagentaGreen == 0 && shadowYellowBlue == 0 && middleCyanRed == 0 &&
        middleMagentaGreen == 0 && middleYellowBlue == 0 && highLightCyanRed == 0 && highLightMagentaGreen == 0 &&
        highLightYellowBlue == 0)
      return true;
    const ToneTable red = ColourBalanceTable(shadowCyanRed, middleCyanRed, highLightCyanRed);
    const ToneTable green = ColourBalanceTable(shadowMagentaGreen, middleMagentaGreen, highLightMagentaGreen);
    const ToneTable blue = ColourBalanceTable(shadowYellowBlue, middleYellowBlue, highLightYellowBlue);
    const auto balance = [&](uint8_t& r, uint8_t& g, uint8_t& b) {
      // Has to be read before the references r, g and b are overwritten below.
      const int32_t oldL2 = ToHls(r, g, b).L2;
      const HlsColour c = ToHls(red[r], green[g], blue[b]);
      int32_t nr, ng, nb;
      FromHls(c.H, c.S, oldL2, nr, ng, nb);
      r = uint8_t(nr); g = uint8_t(ng); b = uint8_t(nb);
    };
    const int32_t format = PixelFormat();
    if (format == PixelFormat8bppIndexed) {
      if (preLum) MapPalette(*this, balance);
      else MapPaletteByTables(*this, red, green, blue);
    } else if (IsToneColour(format)) {
      const colourbalance::BalanceForms lanes = colourbalance::BalanceFormsAt(Simd::Active());
      if (preLum)
        MapPixelColours(*this, balance, [&](const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
          // Reporting 0 pixels done leaves the whole row to balance.
          return lanes.Front ? lanes.Front(red, green, blue, in, out, n, bpp) : 0;
        });
      else MapPixelsByTables(*this, false, red, green, blue, green);
    }
    return true;
  });
}
