// Edge smoothing: each channel becomes the weighted mean of the nine Scale3x sub-pixels
// of its 3 x 3 neighbourhood (corners 3, edges 5, centre 6, over 38), so stair-stepped
// diagonals get in-between values while flat areas, straight edges and single pixels
// stay as they are.
#include "filters/neighbourhood_rows.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

namespace {

// One row of bytes, every channel at once (on 32-bit images the alpha bytes too, which
// the blend leaves out): a b c / d e f / g h i is the neighbourhood of a byte, its
// neighbours bpp bytes to each side. Written without branches so that it runs on
// vectors; the sum stays below 2^16.
void SmoothRow(const uint8_t* __restrict up, const uint8_t* __restrict here, const uint8_t* __restrict down,
               int64_t bytes, int32_t bpp, uint8_t* __restrict out) {
  for (int64_t j = 0; j < bytes; ++j) {
    const uint8_t a = up[j - bpp], b = up[j], c = up[j + bpp];
    const uint8_t d = here[j - bpp], e = here[j], f = here[j + bpp];
    const uint8_t g = down[j - bpp], h = down[j], i = down[j + bpp];
    const bool db = d == b, bf = b == f, dh = d == h, hf = h == f;
    const uint16_t e0 = db ? d : e;
    const uint16_t e1 = ((db & (e != c)) | (bf & (e != a))) ? b : e;
    const uint16_t e2 = bf ? f : e;
    const uint16_t e3 = ((db & (e != g)) | (dh & (e != a))) ? d : e;
    const uint16_t e5 = ((bf & (e != i)) | (hf & (e != c))) ? f : e;
    const uint16_t e6 = dh ? d : e;
    const uint16_t e7 = ((dh & (e != i)) | (hf & (e != g))) ? h : e;
    const uint16_t e8 = hf ? f : e;
    const uint16_t sum = uint16_t(3 * (e0 + e2 + e6 + e8) + 6 * e + 5 * (e1 + e3 + e5 + e7) + 19);
    // Flat columns or rows through the centre keep it.
    out[j] = ((b == h) | (d == f)) ? e : uint8_t(sum / 38);
  }
}

}  // namespace

bool CImage::AntiAlias() {
  return RunPixelFilter(*this, FilterCaption("AntiAlias", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    ForEachNeighbourhoodRowSpan(*this, bpp, [bpp](const uint8_t* up, const uint8_t* here, const uint8_t* down,
                                                  int64_t bytes, uint8_t* out) {
      SmoothRow(up, here, down, bytes, bpp, out);
    });
  });
}
