#include <algorithm>
#include <cstdlib>

#include "filters/edge_frame.h"
#include "filters/filter_captions.h"

// The difference and homogeneity detectors and the two line detectors, which compare a
// band of seven pixels on one side of the pixel with the band on the other side.

bool CImage::EdgeDifference() {
  constexpr const char* kCaption = FilterCaption("EdgeDifference", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder::Around(1), EdgeWalk::Rects,
                      PointRow([](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        return std::max(std::max(std::abs(p[-s] - p[s]), std::abs(p[-s - b] - p[s + b])),
                                        std::max(std::abs(p[-s + b] - p[s - b]), std::abs(p[-b] - p[b])));
                      }));
}

bool CImage::EdgeHomogenity() {
  constexpr const char* kCaption = FilterCaption("EdgeHomogenity", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder::Around(1), EdgeWalk::Rects,
                      PointRow([](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        const int32_t c = p[0];
                        const ptrdiff_t offsets[8] = {-s - b, -s, -s + b, -b, b, s - b, s, s + b};
                        int32_t best = 0;
                        for (ptrdiff_t o : offsets) best = std::max(best, std::abs(p[o] - c));
                        return best;
                      }));
}

bool CImage::EdgeHorizontal() {
  // Running sums of seven along the rows above and below, restarted at each row of a
  // rectangle.
  constexpr const char* kCaption = FilterCaption("EdgeHorizontal", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder{3, 1, 3, 1, false}, EdgeWalk::Rects,
                      [](const PaddedCopy& copy, int32_t y, int32_t x0, int32_t n, uint8_t* out) {
                        const ptrdiff_t b = copy.Bpp;
                        const uint8_t* above = copy.At(x0, y - 1);
                        const uint8_t* below = copy.At(x0, y + 1);
                        for (ptrdiff_t c = 0; c < b; ++c) {
                          int32_t a = 0, d = 0;
                          for (ptrdiff_t k = -3; k <= 3; ++k) {
                            a += above[k * b + c];
                            d += below[k * b + c];
                          }
                          out[c] = ClampToByte(a - d);
                          for (int32_t i = 1; i < n; ++i) {
                            const ptrdiff_t in = (i + 3) * b + c, gone = (i - 4) * b + c;
                            a += above[in] - above[gone];
                            d += below[in] - below[gone];
                            out[i * b + c] = ClampToByte(a - d);
                          }
                        }
                      });
}

bool CImage::EdgeVertical() {
  // The bounding box of the selection, every pixel's band summed afresh: the bytes are
  // those of running sums down each column, and the rows can run in bands.
  constexpr const char* kCaption = FilterCaption("EdgeVertical", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder{1, 3, 1, 3, false}, EdgeWalk::BoundingBox,
                      PointRow([](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        int32_t left = 0, right = 0;
                        for (ptrdiff_t k = -3; k <= 3; ++k) {
                          left += p[k * s - b];
                          right += p[k * s + b];
                        }
                        return left - right;
                      }));
}
