/*
 * Applies lookup tables to an image, either to the bytes of its pixels or to the colours of its
 * palette. The pixel path chooses a loop by bytes per pixel and hands it to MapPixels, which
 * supplies the rows and blends the results where there is a mask. The loops must work both in
 * place and into a separate buffer, and keep nothing between rows because these run in bands.
 */
#include "adjust/tone_walk.h"

ToneTable IdentityTable() {
  ToneTable t;
  for (int i = 0; i < 256; ++i) t[size_t(i)] = uint8_t(i);
  return t;
}

int32_t ToneBytesPerPixel(int32_t format) {
  switch (format) {
    case PixelFormat8bppGray: return 1;
    case PixelFormat24bppRGB: return 3;
    case PixelFormat32bppARGB: return 4;
    default: return 0;
  }
}

namespace {

// One lookup a byte, unrolled: the loop is bound by the loads, not by its counter.
void MapBytes(const uint8_t* in, uint8_t* out, size_t n, const uint8_t* t) {
  size_t i = 0;
  // Each byte is written at the position it was read from, so out may be in. With n = 19, two
  // rounds do bytes 0..15 and the last loop does 16..18.
  for (; i + 8 <= n; i += 8) {
    const uint8_t a0 = t[in[i]], a1 = t[in[i + 1]], a2 = t[in[i + 2]], a3 = t[in[i + 3]];
    const uint8_t a4 = t[in[i + 4]], a5 = t[in[i + 5]], a6 = t[in[i + 6]], a7 = t[in[i + 7]];
    out[i] = a0; out[i + 1] = a1; out[i + 2] = a2; out[i + 3] = a3;
    out[i + 4] = a4; out[i + 5] = a5; out[i + 6] = a6; out[i + 7] = a7;
  }
  for (; i < n; ++i) out[i] = t[in[i]];
}

// Bytes lie blue, green, red. The fourth byte of a 32-bit pixel is neither read nor written: in
// place, alpha survives; in a separate buffer, that byte keeps whatever it held.
void MapColourPixels(const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp, const uint8_t* r, const uint8_t* g,
                     const uint8_t* b) {
  int32_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const uint8_t* p = in + size_t(i) * size_t(bpp);
    const uint8_t b0 = b[p[0]], g0 = g[p[1]], r0 = r[p[2]];
    const uint8_t b1 = b[p[bpp]], g1 = g[p[bpp + 1]], r1 = r[p[bpp + 2]];
    uint8_t* q = out + size_t(i) * size_t(bpp);
    q[0] = b0; q[1] = g0; q[2] = r0;
    q[bpp] = b1; q[bpp + 1] = g1; q[bpp + 2] = r1;
  }
  for (; i < n; ++i) {
    const uint8_t* p = in + size_t(i) * size_t(bpp);
    uint8_t* q = out + size_t(i) * size_t(bpp);
    const uint8_t b0 = b[p[0]], g0 = g[p[1]], r0 = r[p[2]];
    q[0] = b0; q[1] = g0; q[2] = r0;
  }
}

}  // namespace

void MapPixelsByTables(CImage& img, bool wholeImage, const ToneTable& red, const ToneTable& green,
                       const ToneTable& blue, const ToneTable& grey) {
  const int32_t bpp = ToneBytesPerPixel(img.PixelFormat());
  if (bpp == 1) {
    MapPixels(img, 1, wholeImage, [&](const uint8_t* in, uint8_t* out, int32_t n) {
      MapBytes(in, out, size_t(n), grey.data());
    });
    return;
  }
  // With equal tables the channel of a byte no longer matters. 32-bit rows cannot go this way,
  // since their alpha bytes would be mapped as well.
  if (bpp == 3 && red == green && green == blue) {
    // One table for every byte of a 24-bit row.
    MapPixels(img, 3, wholeImage, [&](const uint8_t* in, uint8_t* out, int32_t n) {
      MapBytes(in, out, size_t(n) * 3, green.data());
    });
    return;
  }
  // A format with 0 bytes per pixel matches no branch and is left unchanged.
  if (bpp == 3 || bpp == 4) {
    MapPixels(img, bpp, wholeImage, [&](const uint8_t* in, uint8_t* out, int32_t n) {
      MapColourPixels(in, out, n, bpp, red.data(), green.data(), blue.data());
    });
  }
}

void MapPaletteByTables(CImage& img, const ToneTable& red, const ToneTable& green, const ToneTable& blue) {
  MapPalette(img, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
    r = red[r];
    g = green[g];
    b = blue[b];
  });
}
