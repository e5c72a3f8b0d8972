// Edge enhancement: each colour channel becomes the sum of its eight neighbours weighted
// by rounded cosines of the direction, so flat areas go black and edges facing the
// direction light up. Neighbours outside the image are left out of the sum: the copy's
// border is black, and a zero adds nothing.
#include <cmath>

#include "base/pixel_math.h"
#include "filters/edge_frame.h"
#include "filters/filter_captions.h"
#include "filters/stylize/edge_enhance_kernel.h"
#include "filters/stylize/edge_lanes.h"
#include "image/cimage.h"

std::array<int32_t, 9> EdgeEnhanceKernel(int32_t angle) {
  // The constant 3.1415926 decides the near-halves: at 15 degrees cos 60 and cos -120
  // round away from each other, as the direction dial has always shown.
  const double a = double(angle) * 2.0 * 3.1415926 / 360.0, q = 3.1415926 / 4.0;
  auto w = [](double v) { return RoundHalfEven(std::cos(v)); };
  return {w(a + q),     w(a + 2 * q), w(a + 3 * q),   // top-left, top, top-right
          w(a),         0,            w(a + 4 * q),   // left, centre, right
          w(a - q),     w(a - 2 * q), w(a - 3 * q)};  // bottom-left, bottom, bottom-right
}

void edgelanes::EdgeEnhanceRow(const EdgeForms& forms, const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes,
                               uint8_t* out, const std::array<int32_t, 9>& k) {
  auto weighted = [&k](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
    return k[0] * p[-s - b] + k[1] * p[-s] + k[2] * p[-s + b] + k[3] * p[-b] + k[5] * p[b] + k[6] * p[s - b] +
           k[7] * p[s] + k[8] * p[s + b];
  };
  int32_t j = forms.EdgeEnhance(p, b, s, bytes, out, k);
  for (; j < bytes; ++j) out[j] = ClampToByte(weighted(p + j, b, s));
}

bool CImage::EdgeDetectEffects(int32_t angle) {
  const std::array<int32_t, 9> k = EdgeEnhanceKernel(angle);
  const edgelanes::EdgeForms forms = edgelanes::EdgeFormsAt(Simd::Active());
  constexpr const char* kCaption = FilterCaption("EdgeDetectEffects", CaptionAt::Operation);
  return RunEdgeFrame(*this, kCaption, EdgeBorder::BlackAround(1), EdgeWalk::Rects,
                      [&k, &forms](const PaddedCopy& copy, int32_t y, int32_t x0, int32_t n, uint8_t* out) {
                        edgelanes::EdgeEnhanceRow(forms, copy.At(x0, y), copy.Bpp, copy.RowBytes, n * copy.Bpp, out,
                                                  k);
                      });
}
