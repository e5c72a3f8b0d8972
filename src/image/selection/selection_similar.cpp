// Similar: every pixel whose colour lies within a tolerance of the mean colour of the
// selected pixels.
#include <algorithm>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "base/pixel_math.h"
#include "image/selection/selection_protocol.h"

using namespace SelectionSteps;

namespace {

// Bytes per pixel of the formats whose colours the command reads (grey counts as
// R = G = B), or 0.
int32_t ColourBytes(int32_t format) {
  switch (format) {
    case PixelFormat24bppRGB: return 3;
    case PixelFormat32bppARGB: return 4;
    case PixelFormat8bppGray: return 1;
    default: return 0;
  }
}

}  // namespace

void CSelection::SelectedSimilar(const CImage& img, int32_t tor) {
  const int32_t bytes = ColourBytes(img.PixelFormat());
  if (!Pointer() || !img.Pointer() || bytes == 0) return;
  RaiseBeforeSelectionChanged();
  ResetSelectionPosoition();
  const int32_t w = std::min(Width(), img.Width()), h = std::min(Height(), img.Height());
  // Channel c of a pixel: grey pixels give their one byte for all three.
  auto channel = [bytes](const uint8_t* p, int c) { return bytes == 1 ? p[0] : p[c]; };
  int64_t sum[3] = {0, 0, 0}, count = 0;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* m = MaskRow(*this, y);
    const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < w; ++x, p += bytes) {
      if (m[x] == 0) continue;
      for (int c = 0; c < 3; ++c) sum[c] += channel(p, c);
      ++count;
    }
  }
  // With no selected pixel on the image there is no mean colour: the mask is kept.
  if (count > 0) {
    const int32_t b0 = RoundHalfEven(double(sum[0]) / double(count));
    const int32_t g0 = RoundHalfEven(double(sum[1]) / double(count));
    const int32_t r0 = RoundHalfEven(double(sum[2]) / double(count));
    FillMask(*this, 0);
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* m = MaskRow(*this, y);
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < w; ++x, p += bytes) {
        const int32_t dr = channel(p, 2) - r0, dg = channel(p, 1) - g0, db = channel(p, 0) - b0;
        const int32_t d = std::max({0, dr, dg, db}) - std::min({0, dr, dg, db});
        if (d <= tor) m[x] = 255;
      }
    }
  }
  StoreUseDefaultSetting(*this, false);
  FinishChange(*this, true);
}
