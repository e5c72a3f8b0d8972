// 2-D terrain: a midpoint-displacement height map laid on the work box from its top-left
// pixel, each height coloured through nine bands and combined with the old pixel by the
// blend mode under the mask. All random numbers are drawn before the pixels are walked,
// so the rows then run in bands.
#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "filters/render/blend_compositing.h"
#include "filters/render/terrain_height_map.h"
#include "image/cimage.h"
#include "image/utility_color.h"
#include "platform/rnd.h"

using namespace terrain;

namespace {

Rgb RgbOf(COLORREF c) {
  Rgb rgb;
  Utility::SplitRgb(c, rgb.R, rgb.G, rgb.B);
  return rgb;
}

}  // namespace

bool CImage::Generator2DTerrain(int32_t slope, bool useRealColor, int32_t transparency, int32_t blend,
                                COLORREF backColor, COLORREF foreColor) {
  return RunFilter(*this, FilterCaption("2DTerrain", CaptionAt::Operation), [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const BlendCompositing step(blend, uint8_t(transparency & 255), bpp == 1);
    const Rgb back = RgbOf(backColor), fore = RgbOf(foreColor);
    const int32_t roughness = Clamp(slope, 1, 25);
    const platform::Rect box = WorkBoxOf(*this);
    if (bpp == 0 || box.Left > box.Right) return true;
    const int64_t size = std::max(box.Right - box.Left, box.Bottom - box.Top) + int64_t(1);
    // A box too large for any map changes nothing.
    HeightMap map = AllocateHeightMap(GridSizeFor(size));
    if (!map.H) return false;
    platform::Rnd::SeedFromClock();
    const Bands bands = TerrainBands(useRealColor, back, fore);
    DisplaceHeights(map, roughness);
    if (step.ChangesNothing()) return true;
    ForEachSelectedPixel(*this, bpp, [&](int32_t x, int32_t y, uint8_t* p, int32_t m) {
      const Rgb c = BandColour(bands, map.At(y - box.Top, x - box.Left));
      if (bpp == 1)
        step.Grey(c.B, p, m);
      else
        step.Colour(c.R, c.G, c.B, p, m);
    });
    return true;
  });
}
