// The wide forms of the edge operations' row kernels against their plain forms, over
// every row width, start and stride of the sweep.
#include <gtest/gtest.h>

#include <cstdlib>

#include "filters/stylize/edge_enhance_kernel.h"
#include "filters/stylize/edge_lanes.h"
#include "filters/filter_lane_sweep.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;
using filtersweep::Sweep256;

// The forms the sweep's current level runs.
edgelanes::EdgeForms Active() { return edgelanes::EdgeFormsAt(Simd::Active()); }

// The three-by-three kernels read the rows round the middle one of the input, one
// pixel beyond each end of their output: a row of the sweep's width gives an output
// two pixels shorter.
template <class Row>
void SweepThreeByThree(int32_t bpp, Row row) {
  const Shape shape{bpp, bpp, 3, {32 / bpp + 2, 64 / bpp + 2}};
  Sweep256(shape, [&](const uint8_t* in, uint8_t* out, const Rows& r) {
    if (r.width > 2) row(Active(), in + r.inStride + bpp, bpp, r.inStride, (r.width - 2) * bpp, out);
    return std::vector<int64_t>{};
  });
}

TEST(EdgeLanesSweep, FindEdges) {
  for (int32_t bpp : {1, 3, 4}) {
    SCOPED_TRACE(bpp);
    SweepThreeByThree(bpp, edgelanes::FindEdgesRow);
  }
}

TEST(EdgeLanesSweep, EdgeEnhancement) {
  // Three angles of different weights.
  const int32_t angles[] = {0, 15, 137};
  for (int32_t bpp : {1, 3, 4}) {
    const int32_t angle = angles[bpp % 3];
    const std::array<int32_t, 9> k = EdgeEnhanceKernel(angle);
    SCOPED_TRACE(testing::Message() << angle << " degrees, " << bpp << " bytes a pixel");
    SweepThreeByThree(bpp, [&k](const edgelanes::EdgeForms& forms, const uint8_t* p, ptrdiff_t b, ptrdiff_t s,
                                int32_t bytes, uint8_t* out) {
      edgelanes::EdgeEnhanceRow(forms, p, b, s, bytes, out, k);
    });
  }
}

// Emboss and relief read the rows plus and minus (the first two of the input) at
// columns up to |ix| + 1 pixels to either side of their output, which is that much
// shorter at each end than the sweep's row.
template <class Row>
void SweepSamples(int32_t bpp, int32_t ix, Row row) {
  const int32_t margin = std::abs(ix) + 2;
  const Shape shape{bpp, bpp, 2, {32 / bpp + 2 * margin, 64 / bpp + 2 * margin}};
  const edgelanes::SampleOffsets o{ptrdiff_t(ix) * bpp, -ptrdiff_t(ix + 1) * bpp};
  Sweep256(shape, [&](const uint8_t* in, uint8_t* out, const Rows& r) {
    const int32_t n = r.width - 2 * margin;
    if (n > 0) row(Active(), in + margin * bpp, in + r.inStride + margin * bpp, o, bpp, n * bpp, out);
    return std::vector<int64_t>{};
  });
}

TEST(EdgeLanesSweep, EmbossAndRelief) {
  // Each case its own weights (f 0, a middle one, nearly all) and emboss amount.
  struct Case {
    int32_t bpp, ix, f, amount;
  };
  for (const Case c : {Case{1, -3, 324, -250}, Case{3, 0, 0, 317}, Case{3, 2, 1023, 100}, Case{4, 2, 511, 1},
                       Case{4, -1, 1000, -31}}) {
    SCOPED_TRACE(testing::Message() << c.bpp << " bytes a pixel, ix " << c.ix << ", f " << c.f);
    const int32_t g = 1024 - c.f;
    SweepSamples(c.bpp, c.ix, [&](const edgelanes::EdgeForms& forms, const uint8_t* plus, const uint8_t* minus,
                                  const edgelanes::SampleOffsets& o, int32_t b, int32_t bytes, uint8_t* out) {
      edgelanes::ReliefRow(forms, plus, minus, o, b, g, c.f, bytes, out);
    });
    const edgelanes::EmbossScale scale(c.amount);
    SweepSamples(c.bpp, c.ix, [&](const edgelanes::EdgeForms& forms, const uint8_t* plus, const uint8_t* minus,
                                  const edgelanes::SampleOffsets& o, int32_t b, int32_t bytes, uint8_t* out) {
      edgelanes::EmbossRow(forms, plus, minus, o, b, g, c.f, bytes, out, scale);
    });
  }
}

}  // namespace
