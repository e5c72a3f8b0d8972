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
                          const canny::RowForms forms = canny::RowFormsAt(Simd::Active());
                          std::vector<uint16_t> m(size_t(r.width));
                          canny::MagnitudeRow(forms, in, in + r.inStride, in + 2 * r.inStride, r.width, m.data());
                          Put(m, out);
                          return std::vector<int64_t>{};
                        });
}

TEST(CannyEdgeLanes, SuppressedRowsEqualThePlainForm) {
  // Five smoothed rows: the magnitudes of rows 1 to 3 made from them, row 2 suppressed.
  filtersweep::Sweep256({.inUnit = 1, .outUnit = 2, .height = 5, .thresholds = {18, 34}},
                        [](const uint8_t* in, uint8_t* out, const Rows& r) {
                          const canny::RowForms forms = canny::RowFormsAt(Simd::Active());
                          const size_t w = size_t(r.width);
                          auto row = [&](int k) { return in + k * r.inStride; };
                          std::vector<uint16_t> m(3 * w), candidates(w);
                          for (int k = 1; k <= 3; ++k)
                            canny::MagnitudeRow(forms, row(k - 1), row(k), row(k + 1), r.width,
                                                m.data() + (k - 1) * w);
                          canny::SuppressRow(forms, row(1), row(2), row(3), m.data(), m.data() + w,
                                             m.data() + 2 * w, r.width, candidates.data());
                          Put(candidates, out);
                          return std::vector<int64_t>(m.begin(), m.end());
                        });
}

TEST(CannyEdgeLanes, CandidateBitsEqualThePlainForm) {
  // Pairs of input bytes as candidates (up to 0xFFFF, beyond any magnitude), at
  // thresholds that cut through the runs of 0, of 255 and of mixed values; the words
  // start at a word of the row where the thresholds are decided again.
  const std::pair<uint16_t, uint16_t> thresholds[] = {{1, 1}, {5, 200}, {300, 0xFF00}, {0xFFFF, 0xFFFF}};
  filtersweep::Sweep256({.inUnit = 2, .outUnit = 1, .height = 1, .thresholds = {63, 64, 65, 128}},
                        [&](const uint8_t* in, uint8_t* out, const Rows& r) {
                          const canny::RowForms forms = canny::RowFormsAt(Simd::Active());
                          std::vector<uint16_t> c(size_t(r.width));
                          std::memcpy(c.data(), in, c.size() * 2);
                          const int32_t words = canny::WordsFor(r.width);
                          std::vector<int64_t> bits;
                          for (const auto& [low, high] : thresholds)
                            for (const int32_t from : {0, words / 2}) {
                              std::vector<canny::Word> weak(size_t(words), 7), strong(size_t(words), 7);
                              forms.Bits(c.data(), r.width, from, low, high, weak.data(), strong.data());
                              bits.insert(bits.end(), weak.begin(), weak.end());
                              bits.insert(bits.end(), strong.begin(), strong.end());
                            }
                          (void)out;
                          return bits;
                        });
}

TEST(CannyEdgeLanes, TheTracerGivesThePlainBytesAtEveryWidth) {
  filtersweep::SweepImage256({golden::Grey8}, {.inUnit = 1, .outUnit = 1, .height = 9, .thresholds = {18, 34}},
                             [](CImage& img) { img.EdgeCanny(1, 80, 40); });
}

}  // namespace
