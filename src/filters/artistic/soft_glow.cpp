// Soft glow and soften portrait: a blur and a brightness/contrast change run as inner
// steps, then each pixel of the processed picture is laid over its unprocessed self by
// a screen (soft glow) or, tinted warm, by a hard light (soften portrait).
#include <algorithm>
#include <cstdint>
#include <string>

#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

// The common frame: the unprocessed pixels o kept, the inner steps run with InnerCall
// set (the caller's flag comes back afterwards, so the end event carries it and a call
// as an inner step records no step of its own), then combine(pixels, o, mask, count,
// bpp) for every selected run of pixels of a format with a path (mask null: all 255).
template <class Inner, class Combine>
bool RunComposite(CImage& img, const std::string& caption, Inner&& inner, Combine&& combine) {
  return RunFilter(img, caption, [&] {
    const int32_t bpp = FilterBytesPerPixel(img);
    const SourceCopy before = SourceCopy::Plain(img);
    {
      InnerCallScope scope(img);
      inner();
    }
    if (bpp != 0)
      ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
        const int64_t at = int64_t(y) * img.Stride() + int64_t(x0) * bpp;
        combine(img.Pointer() + at, before.Bytes.data() + at, mask, x1 - x0 + 1, bpp);
      });
    return true;
  });
}

// The hard light of layer value l over the unprocessed byte t (always 0 .. 255).
int32_t HardLight(int32_t t, int32_t l) {
  return l < 128 ? 2 * t * l / 255 : 2 * (t + l) - 2 * t * l / 255 - 255;
}

// g times a real factor, clamped before it is rounded (the factor is not bounded).
int32_t ScaledLayer(int32_t g, double factor) { return ClampToByte(std::clamp(g * factor, 0.0, 255.0)); }

}  // namespace

bool CImage::SoftGlow(int32_t& radius, int32_t& brightness, int32_t& contrast) {
  return RunComposite(*this, FilterCaption("SoftGlow", CaptionAt::Operation), [&] {
    GaussianBlur(radius);
    AdjustBrightnessAndContrast(brightness, contrast);
  }, [](uint8_t* px, const uint8_t* o, const uint8_t* mask, int32_t count, int32_t bpp) {
    // Every byte, alpha too: transparent areas take on the blurred alpha.
    auto screen = [](int32_t t, int32_t l) { return t + l - t * l / 255; };
    if (!mask) {
      for (int32_t j = 0; j < count * bpp; ++j) px[j] = uint8_t(screen(o[j], px[j]));
      return;
    }
    for (int32_t i = 0; i < count; ++i, px += bpp, o += bpp)
      if (mask[i] != 0)
        for (int32_t k = 0; k < bpp; ++k) px[k] = BlendByMask(o[k], screen(o[k], px[k]), mask[i]);
  });
}

bool CImage::SoftenPortrait(int32_t& softness, int32_t& lighting, int32_t& warmth) {
  const double red = 1 + warmth / 100.0, blue = 1 - warmth / 100.0;
  // The warm layers of every grey level.
  uint8_t blueLayer[256], redLayer[256];
  for (int32_t g = 0; g < 256; ++g) blueLayer[g] = uint8_t(ScaledLayer(g, blue)), redLayer[g] = uint8_t(ScaledLayer(g, red));
  return RunComposite(*this, FilterCaption("SoftenPortrait", CaptionAt::Operation), [&] {
    // Three pixels of blur a step of softness; the caller's variable is left alone.
    GaussianBlur(int32_t(std::clamp<int64_t>(3 * int64_t(softness), INT32_MIN, INT32_MAX)));
    AdjustBrightnessAndContrast(lighting, RoundHalfEven(-double(lighting) / 2.0));
  }, [&](uint8_t* px, const uint8_t* o, const uint8_t* mask, int32_t count, int32_t bpp) {
    if (bpp < 3) return;  // grey: the inner steps alone
    for (int32_t i = 0; i < count; ++i, px += bpp, o += bpp) {
      const int32_t m = mask ? mask[i] : 255;
      if (m == 0) continue;
      const int32_t g = (px[2] + 2 * px[1] + px[0]) / 4;
      const int32_t layer[3] = {blueLayer[g], g, redLayer[g]};
      for (int32_t k = 0; k < 3; ++k) px[k] = BlendByMask(o[k], HardLight(o[k], layer[k]), m);
    }
  });
}
