// The noise textures of the texture menu: each run makes a new gradient noise (its tables
// drawn from the process generator) and hands the image to one of its painters.
#include <algorithm>
#include <memory>

#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "filters/perlin_noise.h"
#include "image/cimage.h"

namespace {

// Cell sizes and stretches below 1 would divide by zero or turn the plane over.
int32_t AtLeastOne(int32_t v) { return std::max(v, 1); }

template <class Paint>
bool RunNoiseTexture(CImage& img, const char* caption, Paint&& paint) {
  return RunFilter(img, caption, [&] {
    const auto noise = std::make_unique<PerlinNoise>();
    return paint(*noise);
  });
}

}  // namespace

bool CImage::Wood(int32_t scaleXY, int32_t stretch, int32_t rings, int32_t angle, int32_t backColor) {
  return RunNoiseTexture(*this, FilterCaption("Wood", CaptionAt::Operation), [&](const PerlinNoise& noise) {
    return noise.PaintWood(*this, AtLeastOne(scaleXY), AtLeastOne(stretch), rings, angle, backColor);
  });
}

bool CImage::Texture(int32_t scaleXY, int32_t stretch, int32_t octaves, int32_t angle, int32_t backColor) {
  return RunNoiseTexture(*this, FilterCaption("Texture", CaptionAt::Operation), [&](const PerlinNoise& noise) {
    return noise.PaintTexture(*this, AtLeastOne(scaleXY), AtLeastOne(stretch), octaves, angle, backColor);
  });
}

// The caller's edge reaches the painter, so "重复边缘" repeats the border pixels.
bool CImage::Marble(int32_t scaleXY, int32_t turbulence, int32_t edge) {
  return RunNoiseTexture(*this, FilterCaption("Marble", CaptionAt::Operation), [&](const PerlinNoise& noise) {
    return noise.PaintMarble(*this, AtLeastOne(scaleXY), turbulence, edge);
  });
}

bool CImage::Caustics(int32_t scaleXY, int32_t amount, int32_t dispersion, int32_t backColor) {
  return RunNoiseTexture(*this, FilterCaption("Caustics", CaptionAt::Operation), [&](const PerlinNoise& noise) {
    return noise.PaintCaustics(*this, AtLeastOne(scaleXY), amount, dispersion, backColor);
  });
}
