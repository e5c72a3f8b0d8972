// Clouds: the cloud colour of every selected pixel, combined with the old pixel by a blend
// mode at an opacity and weighted by the mask. Each pixel depends on its own old value
// only, so the rows run in bands in place.
#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "filters/render/blend_compositing.h"
#include "filters/cloud_noise.h"
#include "filters/render/render_rows.h"
#include "image/cimage.h"

using namespace cloudnoise;

bool CImage::Clouds(int32_t scaleFactor, float power, uint8_t seed, uint8_t transparency, int32_t blend,
                    const COLORREF& backColor, const COLORREF& foreColor) {
  return RunFilter(*this, FilterCaption("Cloud", CaptionAt::Operation), [&] {
    const int32_t divisor = Clamp(scaleFactor, 2, 1000);
    const double persistence = PersistenceOf(power);
    const int32_t bpp = FilterBytesPerPixel(*this);
    // Built before the format is looked at: dissolve draws its table on every call.
    const BlendCompositing step(blend, transparency, bpp == 1);
    if (bpp == 0 || step.ChangesNothing()) return true;
    const CloudRgb back = CloudRgbOf(backColor), fore = CloudRgbOf(foreColor);
    // Grey clouds take the quintic fade, colour clouds the cubic one.
    const NoiseField<double> field(Width(), Height(), divisor, persistence, kCloudOctaves, Lattice::Clouds,
                                   bpp == 1 ? Fade::Quintic : Fade::Cubic);
    auto values = [&](int32_t y, int32_t x0, int32_t n, double* t) { CloudValues(field, y, x0, n, seed, t); };
    ForEachSelectedPixelOfRows<double>(*this, bpp, values, [&](double t, uint8_t* p, int32_t m) {
      if (bpp == 1)
        step.Grey(CloudChannel(t, back.B, fore.B), p, m);
      else
        step.Colour(CloudChannel(t, back.R, fore.R), CloudChannel(t, back.G, fore.G), CloudChannel(t, back.B, fore.B),
                    p, m);
    });
    return true;
  });
}
