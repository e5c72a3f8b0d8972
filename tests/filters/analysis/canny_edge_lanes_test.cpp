// The edge tracer's row steps in the wide lanes against their plain forms, and the whole
// tracer at every level on pictures of every width.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/analysis/canny_edge_rows.h"
#include "filters/filter_lane_sweep.h"
#include "image/cimage.h"

namespace {

using lanesweep::Rows;

// The 16-bit results of a row step copied into the sweep's output row, which need not
// lie on a 2-byte boundary.
void Put(const std::vector<uint16_t>& row, uint8_t* out) { std::memcpy(out, row.data(), row.size() * 2); }

TEST(CannyEdgeLanes, MagnitudeRowsEqualThePlainForm) {
  filtersweep::Sweep256({.inUnit = 1, .outUnit = 2, .height = 3, .thresholds = {18, 34}},
                        [](const uint8_t* in, uint8_t* out, const Rows& r) {
                          std::vector<uint16_t> m(size_t(r.width));
                          canny::MagnitudeRow(in, in + r.inStride, in + 2 * r.inStride, r.width, m.data());
                          Put(m, out);
                          return std::vector<int64_t>{};
                        });
}

TEST(CannyEdgeLanes, SuppressedRowsEqualThePlainForm) {
  // Five smoothed rows: the magnitudes of rows 1 to 3 made from them, row 2 suppressed.
  filtersweep::Sweep256({.inUnit = 1, .outUnit = 2, .height = 5, .thresholds = {18, 34}},
                        [](const uint8_t* in, uint8_t* out, const Rows& r) {
                          const size_t w = size_t(r.width);
                          auto row = [&](int k) { return in + k * r.inStride; };
                          std::vector<uint16_t> m(3 * w), candidates(w);
                          for (int k = 1; k <= 3; ++k)
                            canny::MagnitudeRow(row(k - 1), row(k), row(k + 1), r.width, m.data() + (k - 1) * w);
                          canny::SuppressRow(row(1), row(2), row(3), m.data(), m.data() + w, m.data() + 2 * w,
                                             r.width, candidates.data());
                          Put(candidates, out);
                          return std::vector<int64_t>(m.begin(), m.end());
                        });
}

TEST(CannyEdgeLanes, TheTracerGivesThePlainBytesAtEveryWidth) {
  filtersweep::SweepImage256({golden::Grey8}, {.inUnit = 1, .outUnit = 1, .height = 9, .thresholds = {18, 34}},
                             [](CImage& img) { img.EdgeCanny(1, 80, 40); });
}

}  // namespace
