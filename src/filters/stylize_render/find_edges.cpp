// Find edges: every colour channel becomes 255 minus its Sobel magnitude, read from a
// copy whose border repeats the edge pixels, so flat areas turn white up to the border.
#include <algorithm>
#include <vector>

#include "filters/analysis/edge_frame.h"
#include "image/cimage.h"

bool CImage::FindEdges() {
  std::vector<int32_t> table = MagnitudeTable();
  for (int32_t& v : table) v = 255 - v;
  const int32_t* light = table.data();
  return RunEdgeFrame(*this, "查找边缘", EdgeBorder::Around(1), EdgeWalk::Rects,
                      PointRow([light](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        const int32_t gx = (p[-s - b] + 2 * p[-b] + p[s - b]) - (p[-s + b] + 2 * p[b] + p[s + b]);
                        const int32_t gy = (p[-s - b] + 2 * p[-s] + p[-s + b]) - (p[s - b] + 2 * p[s] + p[s + b]);
                        return light[std::min(gx * gx + gy * gy, kSquares255)];
                      }));
}
