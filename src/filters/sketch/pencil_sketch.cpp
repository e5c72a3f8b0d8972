// Pencil sketch by colour dodge: the lightness of each original pixel brightened by the
// same pixel of the blurred, adjusted, inverted and desaturated picture, L + L w / (255
// - w). Flat areas meet their own inverse and go white; edges stay as dark strokes as
// wide as the blur.
#include <algorithm>

#include "filters/filter_captions.h"
#include "filters/sketch/processed_layer.h"
#include "filters/sketch/sketch_blends.h"
#include "image/cimage.h"

bool CImage::PencilSketch(int32_t& pencilTipSize, int32_t& range) {
  return RunOverProcessedLayer(
      *this, FilterCaption("PencilSketch", CaptionAt::Operation),
      [&] {
        GaussianBlur(pencilTipSize);
        AdjustBrightnessAndContrast(range, InnerArgument(-int64_t(range)));
        Invert();
        Desaturate();
      },
      [&](const SourceCopy& source, int32_t bpp) {
        ForEachProcessedPixel(*this, source, [&](int32_t, int32_t, const uint8_t* o, uint8_t* p, int32_t m) {
          if (bpp == 1) {
            p[0] = BlendByMask(o[0], ColourDodge(o[0], p[0]), m);
            return;
          }
          const auto [lo, hi] = std::minmax({o[0], o[1], o[2]});
          const int32_t d = ColourDodge((lo + hi) / 2, p[0]);
          for (int32_t c = 0; c < 3; ++c) p[c] = BlendByMask(o[c], d, m);
        });
      });
}
