#include <algorithm>
#include <cstdlib>

#include "filters/edge_frame.h"
#include "filters/filter_captions.h"

// The compass operator of six 5 x 5 direction masks and their negatives: the largest
// of the twelve responses, over 512.

namespace {

// Rows top to bottom, columns left to right, for 0, 30, 60, 90, 120 and 150 degrees.
constexpr int32_t kMasks[6][25] = {
    {-100, -100, 0, 100, 100, -100, -100, 0, 100, 100, -100, -100, 0, 100, 100,
     -100, -100, 0, 100, 100, -100, -100, 0, 100, 100},
    {-100, 32, 100, 100, 100, -100, -78, 92, 100, 100, -100, -100, 0, 100, 100,
     -100, -100, -92, 78, 100, -100, -100, -100, -32, 100},
    {100, 100, 100, 100, 100, -32, 78, 100, 100, 100, -100, -92, 0, 92, 100,
     -100, -100, -100, -78, 32, -100, -100, -100, -100, -100},
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 0, 0, 0, 0, 0,
     -100, -100, -100, -100, -100, -100, -100, -100, -100, -100},
    {100, 100, 100, 100, 100, 100, 100, 100, 78, -32, 100, 92, 0, -92, -100,
     32, -78, -100, -100, -100, -100, -100, -100, -100, -100},
    {100, 100, 100, 32, -100, 100, 100, 92, -78, -100, 100, 100, 0, -100, -100,
     100, 78, -92, -100, -100, 100, -32, -100, -100, -100},
};

}  // namespace

bool CImage::EdgeNevitia() {
  return RunEdgeFrame(*this, FilterCaption("EdgeNevitia", CaptionAt::Operation), EdgeBorder::Around(2), EdgeWalk::Rects,
                      PointRow([](const uint8_t* p, ptrdiff_t b, ptrdiff_t s) {
                        // The 25 values are read once and shared by all the sums.
                        int32_t v[25];
                        for (int dy = 0; dy < 5; ++dy)
                          for (int dx = 0; dx < 5; ++dx) v[dy * 5 + dx] = p[(dy - 2) * s + (dx - 2) * b];
                        int32_t best = 0;
                        for (const auto& mask : kMasks) {
                          int32_t sum = 0;
                          for (int k = 0; k < 25; ++k) sum += mask[k] * v[k];
                          // A mask and its negative: the larger of the two.
                          best = std::max(best, std::abs(sum));
                        }
                        return best / 512;
                      }));
}
