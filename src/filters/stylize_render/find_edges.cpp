// Find edges: every colour channel becomes 255 minus its Sobel magnitude, read from a
// copy whose border repeats the edge pixels, so flat areas turn white up to the border.
#include <algorithm>

#include "filters/analysis/edge_frame.h"
#include "image/cimage.h"

bool CImage::FindEdges() {
  return RunEdgeFrame(*this, "查找边缘", EdgeBorder::Around(1), EdgeWalk::Rects,
                      PointRow([](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        const int32_t gx = (p[-s - b] + 2 * p[-b] + p[s - b]) - (p[-s + b] + 2 * p[b] + p[s + b]);
                        const int32_t gy = (p[-s - b] + 2 * p[-s] + p[-s + b]) - (p[s - b] + 2 * p[s] + p[s + b]);
                        return 255 - MagnitudeOf(gx * gx + gy * gy);
                      }));
}
