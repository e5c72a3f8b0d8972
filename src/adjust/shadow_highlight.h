#pragma once
// Shadows and highlights in two steps, for callers that run the command many times on
// one picture (a dialog's previews): the neighbourhood means, which depend only on the
// pixels and the radius, once; the colour step, which reads each pixel and its own mean,
// on every run.
#include <cstdint>
#include <memory>

#include "image/cimage_fwd.h"

namespace shadowhighlight {

// The command's values, in the order the command takes them.
struct Values {
  int32_t ShadowAmount = 0, ShadowToneRange = 0, ShadowSat = 0;
  int32_t HighLightAmount = 0, HighLightToneRange = 0, HighLightSat = 0;
  int32_t Radius = 0;
  int32_t ColorAdjustRed = 0, ColorAdjustGreen = 0, ColorAdjustBlue = 0;
};

// The mean of the square around every pixel of a picture: Width x Height pixels of
// Channels bytes (1 for grey; blue, green, red otherwise), row after row.
struct MeansPlane {
  std::unique_ptr<uint8_t[]> Bytes;
  int32_t Width = 0, Height = 0, Channels = 0;
  const uint8_t* At(int32_t x, int32_t y) const {
    return Bytes.get() + (int64_t(y) * Width + x) * Channels;
  }
};

// The means of every pixel of img at the radius, as the command takes them; an empty
// plane for a format the command leaves alone. Throws std::bad_alloc without memory.
MeansPlane MeansOf(const CImage& img, int32_t radius);

// The command on img, as CImage::ShadowHighlight runs it, with the means read from
// `means` (a plane of img's own size and form, of the pixels img holds now) in place of
// measuring them. False, with img untouched, when the plane does not fit img.
bool ShadowHighlightWithMeans(CImage& img, const Values& v, const MeansPlane& means);

}  // namespace shadowhighlight
