#pragma once
#include <cstdint>

#include "filters/analysis/fft_frame.h"
#include "image/cimage.h"
#include "image/ops/row_bands.h"
#include "image/utility_color.h"

// Writing a spectrum or a filtered plane back into the pixels.
namespace fft {

// BackColor's components by channel: blue for byte 0 (and one-channel images), green
// for byte 1, red for byte 2; a negative colour gives zeros.
struct BackComponents {
  int32_t Blue = 0, Green = 0, Red = 0;
  int32_t Of(int32_t channel) const { return channel == 0 ? Blue : (channel == 1 ? Green : Red); }
};
inline BackComponents BackComponentsOf(int32_t color) {
  BackComponents c;
  Utility::SplitRgb(color, c.Red, c.Green, c.Blue);
  return c;
}

// Where a block of rows of the row pass is shown: lane l is image row (the row at First)
// + l, and element ColMap[x] of a lane is pixel x.
struct ShownRows {
  uint8_t* First;
  int64_t Stride;
  int32_t BytesPerPixel, Width;
  const int32_t* ColMap;
  bool Inverse;
  uint32_t Back;
};

// The Fourier spectrum's bytes of a block of `lanes` rows from its lane buffers (element
// n of lane l at n * lanes + l): each pixel shows back + (|re| + |im|) / 255, or for the
// inverse (|re| + |im|) * 255, as a byte.
void WriteShownRows(const ShownRows& s, int32_t lanes, const float* re, const float* im,
                    const Forms& forms);

// Where a side of `side` pixels starts in its padded side when shown centred.
inline int32_t CentredOffset(int32_t side, int32_t padded) { return (padded - side) / 2; }

// Sets the bytes of channels [first, end) of every pixel to byteOf(channel, x, y), rows
// in bands.
template <class ByteOf>
void WriteChannels(CImage& img, const ChannelLayout& layout, int32_t first, int32_t end, ByteOf&& byteOf) {
  const int32_t w = img.Width(), bpp = layout.BytesPerPixel;
  ForEachRowBand(img.Height(), int64_t(img.Stride()), [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < w; ++x)
        for (int32_t ch = first; ch < end; ++ch) row[x * bpp + ch] = byteOf(ch, x, y);
    }
  });
}

// Sets every worked byte of the image to byteOf(channel, x, y).
template <class ByteOf>
void WriteSpectrum(CImage& img, const ChannelLayout& layout, ByteOf&& byteOf) {
  WriteChannels(img, layout, 0, layout.Channels, byteOf);
}

}  // namespace fft
