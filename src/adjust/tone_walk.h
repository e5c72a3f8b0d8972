#pragma once
#include <cstdint>
#include <vector>

#include "adjust/tone_table.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"

// The walks the adjustments share: the selected pixels with the mask blend, every pixel
// of the image, and the palette of an indexed image.

// Bytes of a pixel walked byte by byte: 1 for grey, 3 and 4 for colour; 0 for formats
// an adjustment does not walk pixel by pixel (indexed, 16-bit).
int32_t ToneBytesPerPixel(int32_t format);
inline bool IsToneColour(int32_t format) {
  return format == PixelFormat24bppRGB || format == PixelFormat32bppARGB;
}
inline bool IsPaletteImage(int32_t format) {
  return format == PixelFormat4bppIndexed || format == PixelFormat8bppIndexed;
}

// Runs rowFn(in, out, n) for the selected pixels of every row (the whole image when
// wholeImage is set): it writes the new bytes of the n pixels that start at in to out
// (alpha bytes of 32-bit pixels need not be written). Without a mask (and for the whole
// image) out is in; otherwise the results are blended into the pixels by the mask,
// alpha untouched. Rows run in bands on the thread pool: rowFn must keep no state.
template <class RowFn>
void MapPixels(CImage& img, int32_t bpp, bool wholeImage, RowFn&& rowFn) {
  uint8_t* const bits = img.Pointer();
  if (!bits || bpp <= 0) return;
  const int32_t stride = img.Stride();
  if (wholeImage) {
    const int32_t n = img.Width();
    ForEachRowBand(img.Height(), stride, [&](int32_t y0, int32_t y1) {
      for (int32_t y = y0; y < y1; ++y) {
        uint8_t* row = bits + int64_t(y) * stride;
        rowFn(static_cast<const uint8_t*>(row), row, n);
      }
    });
    return;
  }
  const int channels = bpp == 4 ? 3 : bpp;
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    uint8_t* row = bits + int64_t(y) * stride + int64_t(x0) * bpp;
    const int32_t n = x1 - x0 + 1;
    if (!mask) {
      rowFn(static_cast<const uint8_t*>(row), row, n);
      return;
    }
    thread_local std::vector<uint8_t> result;
    if (result.size() < size_t(n) * size_t(bpp)) result.resize(size_t(n) * size_t(bpp));
    rowFn(static_cast<const uint8_t*>(row), result.data(), n);
    BlendRowByMask(row, result.data(), mask, n, bpp, channels);
  });
}

// Runs fn(r, g, b) on the colour of every selected pixel of a 24- or 32-bit image and
// blends what it leaves into the pixel by the mask; alpha untouched. Other formats are
// left alone. front(in, out, n, bpp), when given, may first do the front of each row
// faster (writing the new bytes of its pixels to out as rowFn of MapPixels does) and
// returns how many pixels it did; fn does the rest.
template <class ColourFn, class FrontFn>
void MapPixelColours(CImage& img, ColourFn&& fn, FrontFn&& front) {
  const int32_t format = img.PixelFormat();
  if (!IsToneColour(format)) return;
  const int32_t bpp = ToneBytesPerPixel(format);
  MapPixels(img, bpp, false, [&](const uint8_t* in, uint8_t* out, int32_t n) {
    const int32_t done = front(in, out, n, bpp);
    in += size_t(done) * size_t(bpp);
    out += size_t(done) * size_t(bpp);
    for (int32_t i = done; i < n; ++i, in += bpp, out += bpp) {
      uint8_t r = in[2], g = in[1], b = in[0];
      fn(r, g, b);
      out[0] = b;
      out[1] = g;
      out[2] = r;
    }
  });
}

template <class ColourFn>
void MapPixelColours(CImage& img, ColourFn&& fn) {
  MapPixelColours(img, fn, [](const uint8_t*, uint8_t*, int32_t, int32_t) { return 0; });
}

// The selected pixels of a grey or colour image through one table per channel (grey
// bytes through `grey`).
void MapPixelsByTables(CImage& img, bool wholeImage, const ToneTable& red, const ToneTable& green,
                       const ToneTable& blue, const ToneTable& grey);

// Runs fn(r, g, b) on the colour of palette entries 0 .. Count - 1 and stores what it
// leaves in them; alpha and the pixel indices stay. The whole image changes, whatever
// the selection.
template <class EntryFn>
void MapPalette(CImage& img, EntryFn&& fn) {
  ColorPalette p = img.Palette();
  const uint32_t count = p.Count < 256 ? p.Count : 256;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t e = p.Entries[i];
    uint8_t r = uint8_t(e >> 16), g = uint8_t(e >> 8), b = uint8_t(e);
    fn(r, g, b);
    p.Entries[i] = (e & 0xFF000000u) | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  }
  img.SetPalette(p);
}

void MapPaletteByTables(CImage& img, const ToneTable& red, const ToneTable& green, const ToneTable& blue);
