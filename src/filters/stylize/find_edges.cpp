// Find edges: every colour channel becomes 255 minus its Sobel magnitude, read from a
// copy whose border repeats the edge pixels, so flat areas turn white up to the border.
#include <algorithm>

#include "filters/edge_frame.h"
#include "filters/filter_captions.h"
#include "filters/stylize/edge_lanes.h"
#include "image/cimage.h"

namespace {

// One channel byte: p points at it in the copy, b steps to the next pixel, s to the next row.
inline uint8_t EdgeByte(const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
  const int32_t gx = (p[-s - b] + 2 * p[-b] + p[s - b]) - (p[-s + b] + 2 * p[b] + p[s + b]);
  const int32_t gy = (p[-s - b] + 2 * p[-s] + p[-s + b]) - (p[s - b] + 2 * p[s] + p[s + b]);
  return uint8_t(255 - MagnitudeOf(gx * gx + gy * gy));
}

}  // namespace

void edgelanes::FindEdgesRow(const EdgeForms& forms, const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes,
                             uint8_t* out) {
  int32_t j = forms.FindEdges(p, b, s, bytes, out);
  for (; j < bytes; ++j) out[j] = EdgeByte(p + j, b, s);
}

bool CImage::FindEdges() {
  const edgelanes::EdgeForms forms = edgelanes::EdgeFormsAt(Simd::Active());
  return RunEdgeFrame(*this, FilterCaption("FindEdges", CaptionAt::Operation), EdgeBorder::Around(1), EdgeWalk::Rects,
                      [&forms](const PaddedCopy& copy, int32_t y, int32_t x0, int32_t n, uint8_t* out) {
                        edgelanes::FindEdgesRow(forms, copy.At(x0, y), copy.Bpp, copy.RowBytes, n * copy.Bpp, out);
                      });
}
