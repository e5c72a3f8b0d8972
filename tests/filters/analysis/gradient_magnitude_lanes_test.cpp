// The gradient magnitudes (Sobel and Prewitt) in the wide lanes against their plain
// form, row by row and on whole pictures of every width.
#include <gtest/gtest.h>

#include <vector>

#include "filters/analysis/gradient_magnitude_rows.h"
#include "filters/edge_frame.h"
#include "filters/filter_lane_sweep.h"
#include "image/cimage.h"

namespace {

using lanesweep::Rows;

// Three rows of bytes; the middle one is computed between a border of one pixel (b
// bytes) on each side, for pixels of 1, 3 and 4 bytes.
template <int Centre>
void SweepRows() {
  const std::vector<int32_t> table = MagnitudeTable();
  for (const int32_t b : {1, 3, 4}) {
    SCOPED_TRACE(b);
    // Row widths where the bytes computed reach one and two 256-bit steps and one 512-bit step.
    filtersweep::SweepUpTo(Simd::kAvx512, {.height = 3, .thresholds = {32 + 2 * b, 64 + 2 * b, 96 + 2 * b}},
                           [&](const uint8_t* in, uint8_t* out, const Rows& r) {
                             const int32_t bytes = r.width - 2 * b;
                             if (bytes > 0)
                               gradient::MagnitudeRow(gradient::RowFormsAt<Centre>(Simd::Active()), in + r.inStride + b,
                                                      b, r.inStride, bytes, table.data(), out);
                             return std::vector<int64_t>{};
                           });
  }
}

TEST(GradientMagnitudeLanes, SobelRowsEqualThePlainForm) { SweepRows<2>(); }
TEST(GradientMagnitudeLanes, PrewittRowsEqualThePlainForm) { SweepRows<1>(); }

TEST(GradientMagnitudeLanes, SobelGivesThePlainBytesAtEveryWidth) {
  // Selected columns (blended by the mask) in every format, and whole pictures (written
  // in place).
  const Simd::ScopedCap cap(Simd::kAvx512);
  auto sobel = [](CImage& img) { img.EdgeSobel(); };
  lanesweep::SweepImage({golden::Rgb24, golden::Argb32}, {.height = 3}, sobel);
  lanesweep::SweepImage({golden::Rgb24}, {.height = 3}, sobel, false);
}

}  // namespace
