#include <algorithm>
#include <cstdlib>
#include <vector>

#include "filters/analysis/gradient_magnitude_rows.h"
#include "filters/edge_frame.h"
#include "filters/filter_captions.h"

// The 3 x 3 and 5 x 5 detectors: Laplacian, Laplacian of Gaussian, the gradient
// magnitudes (Prewitt, Sobel, Roberts) and the compass operators (Kirsch, Robinson).
// Each reads one channel byte of the padded copy and its neighbours at fixed offsets.

namespace gradient {

template <int Centre>
void MagnitudePlain(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to, const int32_t* root,
                    uint8_t* out) {
  for (int32_t j = from; j < to; ++j) {
    const uint8_t* q = p + j;
    const int32_t gx = (q[-s - b] + Centre * q[-b] + q[s - b]) - (q[-s + b] + Centre * q[b] + q[s + b]);
    const int32_t gy = (q[-s - b] + Centre * q[-s] + q[-s + b]) - (q[s - b] + Centre * q[s] + q[s + b]);
    out[j] = ClampToByte(root[std::min(gx * gx + gy * gy, kSquares255)]);
  }
}

template void MagnitudePlain<1>(const uint8_t*, ptrdiff_t, ptrdiff_t, int32_t, int32_t, const int32_t*, uint8_t*);
template void MagnitudePlain<2>(const uint8_t*, ptrdiff_t, ptrdiff_t, int32_t, int32_t, const int32_t*, uint8_t*);

}  // namespace gradient

namespace {

// Prewitt (centre weight 1) and Sobel (2) through the magnitude table `root`, in the
// form the run takes.
template <int Centre>
auto GradientRow(const int32_t* root) {
  const gradient::RowForms<Centre> forms = gradient::RowFormsAt<Centre>(Simd::Active());
  return [root, forms](const PaddedCopy& copy, int32_t y, int32_t x0, int32_t n, uint8_t* out) {
    gradient::MagnitudeRow(forms, copy.At(x0, y), copy.Bpp, copy.RowBytes, n * copy.Bpp, root, out);
  };
}

}  // namespace

bool CImage::EdgeLaplacian(bool enhanced) {
  if (enhanced) {
    // The enhanced form runs under the plain one's name.
    return RunEdgeFrame(*this, "拉普拉斯", EdgeBorder::Around(1), EdgeWalk::Rects,
                        PointRow([](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                          return 8 * p[0] - (p[-s - b] + p[-s] + p[-s + b] + p[-b] + p[b] + p[s - b] + p[s] + p[s + b]);
                        }));
  }
  constexpr const char* kCaption = FilterCaption("EdgeLaplacian", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder::Around(1), EdgeWalk::Rects,
                      PointRow([](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        return 4 * p[0] - p[-s] - p[s] - p[-b] - p[b];
                      }));
}

bool CImage::EdgeGaussLaplacian() {
  constexpr const char* kCaption = FilterCaption("EdgeGaussLaplacian", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder::Around(2), EdgeWalk::Rects,
                      PointRow([](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        const uint8_t* t2 = p - 2 * s;
                        const uint8_t* t1 = p - s;
                        const uint8_t* b1 = p + s;
                        const uint8_t* b2 = p + 2 * s;
                        const int32_t corners = t2[-2 * b] + t2[2 * b] + b2[-2 * b] + b2[2 * b];
                        const int32_t ring = t2[-b] + t2[0] + t2[b] + b2[-b] + b2[0] + b2[b] + t1[-2 * b] + p[-2 * b] +
                                             b1[-2 * b] + t1[2 * b] + p[2 * b] + b1[2 * b];
                        const int32_t cross = t1[0] + b1[0] + p[-b] + p[b];
                        return 24 * p[0] + 8 * cross - 4 * ring - 2 * corners;
                      }));
}

bool CImage::EdgePrewitt() {
  const std::vector<int32_t> table = MagnitudeTable();
  constexpr const char* kCaption = FilterCaption("EdgePrewitt", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder::Around(1), EdgeWalk::Rects, GradientRow<1>(table.data()));
}

bool CImage::EdgeSobel() {
  const std::vector<int32_t> table = MagnitudeTable();
  constexpr const char* kCaption = FilterCaption("EdgeSobel", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder::Around(1), EdgeWalk::Rects, GradientRow<2>(table.data()));
}

bool CImage::EdgeRoberts() {
  // Roberts reads only the pixel and its right, lower and lower-right neighbours, so
  // its copy has one column on the right and one row below; the sum of two squares
  // reaches 2 x 255 x 255 and the table covers it.
  const std::vector<int32_t> table = RoundedSqrtTable(2 * kSquares255 + 1, kSquares255);
  const int32_t* root = table.data();
  constexpr const char* kCaption = FilterCaption("EdgeRoberts", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder{0, 0, 1, 1, false}, EdgeWalk::Rects,
                      PointRow([root](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        const int32_t g1 = p[0] - p[s + b];
                        const int32_t g2 = p[b] - p[s];
                        return root[g1 * g1 + g2 * g2];
                      }));
}

bool CImage::EdgeKirsch() {
  // On 24-bit images the largest response is divided by 4 (truncating) before the
  // clamp; grey and 32-bit images take it undivided.
  const int32_t divisor = PixelFormat() == PixelFormat24bppRGB ? 4 : 1;
  constexpr const char* kCaption = FilterCaption("EdgeKirsch", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder::Around(1), EdgeWalk::Rects,
                      PointRow([divisor](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        // The ring clockwise from the top left.
                        const int32_t ring[8] = {p[-s - b], p[-s], p[-s + b], p[b], p[s + b], p[s], p[s - b], p[-b]};
                        int32_t sum = 0;
                        for (int32_t v : ring) sum += v;
                        // 5 on the group of three, -3 on the other five.
                        int32_t r = 8 * (ring[0] + ring[1] + ring[2]) - 3 * sum;
                        int32_t best = r;
                        for (int i = 0; i < 7; ++i) {
                          // The group moves one step: ring[i + 3] joins, ring[i] leaves.
                          r += 8 * (ring[(i + 3) & 7] - ring[i]);
                          best = std::max(best, r);
                        }
                        return best / divisor;
                      }));
}

bool CImage::EdgeRobinson() {
  constexpr const char* kCaption = FilterCaption("EdgeRobinson", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder::Around(1), EdgeWalk::Rects,
                      PointRow([](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        const int32_t tl = p[-s - b], tm = p[-s], tr = p[-s + b], ml = p[-b], mr = p[b];
                        const int32_t bl = p[s - b], bm = p[s], br = p[s + b];
                        // The other four masks are the negatives of these.
                        const int32_t north = (tl + 2 * tm + tr) - (bl + 2 * bm + br);
                        const int32_t northEast = (tm + 2 * tr + mr) - (ml + 2 * bl + bm);
                        const int32_t east = (tr + 2 * mr + br) - (tl + 2 * ml + bl);
                        const int32_t southEast = (mr + 2 * br + bm) - (tm + 2 * tl + ml);
                        return std::max(std::max(std::abs(north), std::abs(northEast)),
                                        std::max(std::abs(east), std::abs(southEast)));
                      }));
}
