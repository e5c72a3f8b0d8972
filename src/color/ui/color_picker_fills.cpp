/*
 * Paints the colour picker's gradients by pairing two generic loops with a small colour formula
 * per channel. FillField and FillBar choose the case, hold the fixed values and pass a lambda to
 * FillFieldWith or FillBarWith; the loop asks it for a colour per pixel or per row, and Store
 * writes the bytes. Nothing is kept between calls. The caller must supply a buffer of the full
 * picture size, since no bounds are checked.
 */
#include "color/ui/color_picker_fills.h"

#include "image/utility_color.h"

namespace ColorPickerFills {

namespace {

using Channel = int32_t;

inline void Store(uint8_t* p, int32_t r, int32_t g, int32_t b, bool web) {
  // The conversions already give whole channel values in 0..255; the low byte is what
  // the picture holds for the RGB fills' fixed value as well.
  uint8_t R = uint8_t(r), G = uint8_t(g), B = uint8_t(b);
  // Snapping comes after the conversion to bytes, so an index cannot leave the 256-entry table.
  // Each channel moves on its own to a multiple of 51: 127 gives (127 + 25) / 51 = 2, so 102,
  // while 128 gives 3, so 153.
  if (web) {
    R = WebColorTable[R];
    G = WebColorTable[G];
    B = WebColorTable[B];
  }
  p[0] = B;
  p[1] = G;
  p[2] = R;
}

// colour(x, y, r, g, b) gives the colour of one field pixel.
template <class ColorFn>
void FillFieldWith(uint8_t* bits, bool web, ColorFn&& colour) {
  for (int32_t y = 0; y < kFieldSize; ++y) {
    // The row start is computed from y, and p then advances three bytes per pixel, which fits
    // because rows have no padding.
    uint8_t* p = bits + size_t(y) * kFieldStride;
    for (int32_t x = 0; x < kFieldSize; ++x, p += 3) {
      int32_t r = 0, g = 0, b = 0;
      colour(x, y, r, g, b);
      Store(p, r, g, b, web);
    }
  }
}

// colour(i, r, g, b) gives the colour of bar row i, repeated over the row.
template <class ColorFn>
void FillBarWith(uint8_t* bits, bool web, ColorFn&& colour) {
  // A bar row has a single colour, so the formula runs 256 times rather than once for each of the
  // 5120 pixels.
  for (int32_t i = 0; i < kBarHeight; ++i) {
    int32_t r = 0, g = 0, b = 0;
    colour(i, r, g, b);
    uint8_t* row = bits + size_t(i) * kBarStride;
    Store(row, r, g, b, web);
    // Starts at 1 because Store has already written pixel 0, the source of the copies.
    for (int32_t x = 1; x < kBarWidth; ++x) {
      row[x * 3] = row[0];
      row[x * 3 + 1] = row[1];
      row[x * 3 + 2] = row[2];
    }
  }
}

// The real-valued channel of a row or column, exactly as the formulas read.
inline double Percent(int32_t fromTop) { return 100.0 * (255 - fromTop) / 255; }
// Ends at 359 rather than 360, which would be the same red as column 0. Column 128 gives about
// 180.2.
inline double HueAt(int32_t x) { return 359.0 * x / 255; }

}  // namespace

void FillField(Channel channel, const ColorPickerValues& v, bool web, uint8_t* bits) {
  using namespace ColorPickerChannel;
  switch (channel) {
    case Hue: {
      // Taken once before the loop, as the hue is the same for all 65536 pixels.
      const double hue = ConvertibleHue(v.Hue);
      FillFieldWith(bits, web, [&](int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b) {
        Utility::HsbToRgb(hue, 100.0 * x / 255, Percent(y), r, g, b);
      });
      break;
    }
    case Saturation: {
      const double s = v.Saturation;
      FillFieldWith(bits, web, [&](int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b) {
        // The hue comes from the column here, so v.Hue plays no part in this picture or in the
        // brightness one.
        Utility::HsbToRgb(HueAt(x), s, Percent(y), r, g, b);
      });
      break;
    }
    case Brightness: {
      const double br = v.Brightness;
      FillFieldWith(bits, web, [&](int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b) {
        Utility::HsbToRgb(HueAt(x), Percent(y), br, r, g, b);
      });
      break;
    }
    case Red:
      FillFieldWith(bits, web, [&](int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b) {
        r = v.Red;
        // Row 0 is the top, so subtracting from 255 puts the largest green there.
        g = 255 - y;
        b = x;
      });
      break;
    case Green:
      FillFieldWith(bits, web, [&](int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b) {
        r = 255 - y;
        g = v.Green;
        b = x;
      });
      break;
    case Blue:
      FillFieldWith(bits, web, [&](int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b) {
        r = x;
        g = 255 - y;
        b = v.Blue;
      });
      break;
    case L: {
      const double l = v.L;
      FillFieldWith(bits, web, [&](int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b) {
        // Columns run from -128 to 127 and rows from 127 down to -128, so the neutral point, 0 on
        // both axes, lies at column 128, row 127.
        Utility::LabToRgb(l, x - 128, 127 - y, r, g, b);
      });
      break;
    }
    case A: {
      const double a = v.A;
      FillFieldWith(bits, web, [&](int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b) {
        Utility::LabToRgb(Percent(y), a, x - 128, r, g, b);
      });
      break;
    }
    case B: {
      const double bb = v.B;
      FillFieldWith(bits, web, [&](int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b) {
        Utility::LabToRgb(Percent(y), x - 128, bb, r, g, b);
      });
      break;
    }
    // An unknown channel leaves the buffer as it was.
    default:
      break;
  }
}

void FillBar(Channel channel, const ColorPickerValues& v, bool web, uint8_t* bits) {
  using namespace ColorPickerChannel;
  switch (channel) {
    case Hue:
      FillBarWith(bits, web, [](int32_t i, int32_t& r, int32_t& g, int32_t& b) {
        // Saturation and brightness are fixed at 100, so the bar shows pure hues whatever the
        // current colour is, and v is not captured. Row 0 is hue 359, row 255 is hue 0.
        Utility::HsbToRgb(359.0 * (255 - i) / 255, 100, 100, r, g, b);
      });
      break;
    case Saturation: {
      const double hue = ConvertibleHue(v.Hue);
      FillBarWith(bits, web, [&](int32_t i, int32_t& r, int32_t& g, int32_t& b) {
        Utility::HsbToRgb(hue, Percent(i), v.Brightness, r, g, b);
      });
      break;
    }
    case Brightness: {
      const double hue = ConvertibleHue(v.Hue);
      FillBarWith(bits, web, [&](int32_t i, int32_t& r, int32_t& g, int32_t& b) {
        Utility::HsbToRgb(hue, v.Saturation, Percent(i), r, g, b);
      });
      break;
    }
    case Red:
      FillBarWith(bits, web, [&](int32_t i, int32_t& r, int32_t& g, int32_t& b) {
        r = 255 - i;
        g = v.Green;
        b = v.Blue;
      });
      break;
    case Green:
      FillBarWith(bits, web, [&](int32_t i, int32_t& r, int32_t& g, int32_t& b) {
        r = v.Red;
        g = 255 - i;
        b = v.Blue;
      });
      break;
    case Blue:
      FillBarWith(bits, web, [&](int32_t i, int32_t& r, int32_t& g, int32_t& b) {
        r = v.Red;
        g = v.Green;
        b = 255 - i;
      });
      break;
    case L:
      FillBarWith(bits, web, [&](int32_t i, int32_t& r, int32_t& g, int32_t& b) {
        Utility::LabToRgb(Percent(i), v.A, v.B, r, g, b);
      });
      break;
    case A:
      FillBarWith(bits, web, [&](int32_t i, int32_t& r, int32_t& g, int32_t& b) {
        // The 256 rows cover 127 down to -128 in whole steps, so no scaling is needed.
        Utility::LabToRgb(v.L, 127 - i, v.B, r, g, b);
      });
      break;
    case B:
      FillBarWith(bits, web, [&](int32_t i, int32_t& r, int32_t& g, int32_t& b) {
        Utility::LabToRgb(v.L, v.A, 127 - i, r, g, b);
      });
      break;
    default:
      break;
  }
}

}  // namespace ColorPickerFills
