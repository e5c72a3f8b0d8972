// Edge smoothing: each channel becomes the weighted mean of the nine Scale3x sub-pixels
// of its 3 x 3 neighbourhood (corners 3, edges 5, centre 6, over 38), so stair-stepped
// diagonals get in-between values while flat areas, straight edges and single pixels
// stay as they are.
#include "filters/artistic/neighbourhood_rows.h"
#include "image/cimage.h"

namespace {

// a b c / d e f / g h i: one channel of the neighbourhood.
uint8_t SmoothedCentre(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                       int32_t i) {
  if (b == h || d == f) return uint8_t(e);
  const int32_t e0 = d == b ? d : e;
  const int32_t e1 = (d == b && e != c) || (b == f && e != a) ? b : e;
  const int32_t e2 = b == f ? f : e;
  const int32_t e3 = (d == b && e != g) || (d == h && e != a) ? d : e;
  const int32_t e5 = (b == f && e != i) || (h == f && e != c) ? f : e;
  const int32_t e6 = d == h ? d : e;
  const int32_t e7 = (d == h && e != i) || (h == f && e != g) ? h : e;
  const int32_t e8 = h == f ? f : e;
  return uint8_t((3 * (e0 + e2 + e6 + e8) + 6 * e + 5 * (e1 + e3 + e5 + e7) + 19) / 38);
}

}  // namespace

bool CImage::AntiAlias() {
  return RunPixelFilter(*this, "边缘平滑", [] {}, [&](int32_t bpp, const platform::Rect&) {
    ForEachNeighbourhoodRow(*this, bpp, [bpp](const uint8_t* up, const uint8_t* here, const uint8_t* down,
                                              int64_t m, int32_t c) {
      const int64_t l = m - bpp + c, r = m + bpp + c;
      return SmoothedCentre(up[l], up[m + c], up[r], here[l], here[m + c], here[r], down[l], down[m + c], down[r]);
    });
  });
}
