#pragma once
// The frame of the sketch composites: the pixels as they were, the processed layer the
// inner operations make of them in place, then a walk that writes each selected pixel
// from the two.
#include <limits>
#include <string>

#include "filters/filter_frame.h"

// An int32_t parameter worked out in 64 bits, limited to what the inner operations take.
inline int32_t InnerArgument(int64_t v) {
  return int32_t(Clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Refuses an empty selection; otherwise between the events: copies the pixels, runs
// inner() with InnerCall set (and the caller's flag put back after, so the end event
// carries the start event's flag), then walk(source, bpp) in the formats with a path.
// The inner operations run on every format, as they would on their own.
template <class Inner, class Walk>
bool RunOverProcessedLayer(CImage& img, const std::string& caption, Inner&& inner, Walk&& walk) {
  return RunFilter(img, caption, [&] {
    const SourceCopy source = SourceCopy::Plain(img);
    {
      InnerCallScope scope(img);
      inner();
    }
    if (source.Bpp != 0) walk(source, source.Bpp);
    return true;
  });
}

// Calls fn(src, px, m) for every selected pixel with mask byte m, src the pixel as it
// was and px the processed one in the image, rows in bands.
template <class Fn>
void ForEachProcessedPixel(CImage& img, const SourceCopy& source, Fn&& fn) {
  const int32_t bpp = source.Bpp;
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    uint8_t* px = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
    for (int32_t x = x0; x <= x1; ++x, px += bpp) fn(x, y, source.At(x, y), px, mask ? int32_t(mask[x - x0]) : 255);
  });
}
