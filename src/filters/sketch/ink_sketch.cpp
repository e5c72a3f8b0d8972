// Ink sketch: a 5 x 5 measure of the original pixels that stresses the centre against
// its surroundings decides between black ink and the picture screened with its blurred,
// brightness- and contrast-adjusted self. Colour pixels are inked where the lightness of
// the measure is at most InkOutline percent; on grey pictures the measure itself caps
// the screened level. The pastel runs the same steps under its own caption.
#include <algorithm>

#include "filters/filter_captions.h"
#include "filters/sketch/processed_layer.h"
#include "filters/sketch/sketch_blends.h"
#include "image/cimage.h"

namespace {

// Rows dy = -2 .. 2, each dx = -2 .. 2. They sum to 2, so a flat area measures twice
// its level; the weight two rows below the centre is heavier than the rest.
constexpr int32_t kInkWeights[5][5] = {
    {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}, {-1, -1, 30, -1, -1}, {-1, -1, -1, -1, -1}, {-1, -1, -5, -1, -1},
};

// The measure of channels 0 .. channels - 1 around (x, y), each clamped to a byte;
// window pixels off the image are left out.
void Measure(const SourceCopy& src, int32_t width, int32_t height, int32_t x, int32_t y, int32_t channels,
             int32_t* out) {
  const int32_t dyLo = std::max(-2, -y), dyHi = std::min(2, height - 1 - y);
  const int32_t dxLo = std::max(-2, -x), dxHi = std::min(2, width - 1 - x);
  int32_t sums[3] = {0, 0, 0};
  for (int32_t dy = dyLo; dy <= dyHi; ++dy) {
    const int32_t* weights = kInkWeights[dy + 2] + 2;
    const uint8_t* p = src.At(x + dxLo, y + dy);
    for (int32_t dx = dxLo; dx <= dxHi; ++dx, p += src.Bpp)
      for (int32_t c = 0; c < channels; ++c) sums[c] += weights[dx] * p[c];
  }
  for (int32_t c = 0; c < channels; ++c) out[c] = ClampToByte(sums[c]);
}

bool InkDrawing(CImage& img, const std::string& caption, int32_t inkOutline, int32_t coloring) {
  return RunOverProcessedLayer(
      img, caption,
      [&] {
        const int32_t amount = InnerArgument(int64_t(coloring) * 2 - 100);
        img.GaussianBlur(6);
        img.AdjustBrightnessAndContrast(amount, amount);
      },
      [&](const SourceCopy& source, int32_t bpp) {
        const int64_t threshold = int64_t(inkOutline) * 255 / 100;
        const int32_t w = img.Width(), h = img.Height();
        ForEachProcessedPixel(img, source, [&](int32_t x, int32_t y, const uint8_t* o, uint8_t* p, int32_t m) {
          int32_t measure[3];
          if (bpp == 1) {
            Measure(source, w, h, x, y, 1, measure);
            p[0] = BlendByMask(o[0], std::min(ScreenBlend(o[0], p[0]), measure[0]), m);
            return;
          }
          Measure(source, w, h, x, y, 3, measure);
          const auto [lo, hi] = std::minmax({measure[0], measure[1], measure[2]});
          const int32_t ink = (lo + hi) / 2 > threshold ? 255 : 0;
          for (int32_t c = 0; c < 3; ++c) p[c] = BlendByMask(o[c], std::min(ScreenBlend(o[c], p[c]), ink), m);
        });
      });
}

}  // namespace

bool CImage::InkSketch(int32_t& inkOutline, int32_t& coloring) {
  return InkDrawing(*this, FilterCaption("InkSketch", CaptionAt::Operation), inkOutline, coloring);
}

// No weights of its own were ever settled for the pastel: it measures with the ink
// sketch's.
bool CImage::Pastel(int32_t& inkOutline, int32_t& coloring) { return InkDrawing(*this, "彩色蜡笔", inkOutline, coloring); }
