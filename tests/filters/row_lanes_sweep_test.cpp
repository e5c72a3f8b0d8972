// The real values of a row four at a time: the wide forms against the plain loops over
// every row width, start and stride of the sweep, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/filter_lane_sweep.h"
#include "filters/row_lanes.h"

namespace {

using filtersweep::Rows;
using filtersweep::Shape;
using filtersweep::Sweep256;

// The output holds the row's quotients, then its inverse distances, as doubles; the
// offsets come from the input bytes, now and then exactly 0.
TEST(RowLanesSweep, QuotientsAndInverseDistances) {
  Sweep256(Shape{1, 16, 1, {4, 5}}, [](const uint8_t* in, uint8_t* out, const Rows& r) {
    const rowlanes::RowForms forms = rowlanes::RowFormsAt(Simd::Active());
    std::vector<double> u(size_t(r.width)), core(size_t(r.width));
    forms.AffineQuotients(r.width * 37 - 500, r.width, 0.75, -3.5 + in[0], 7.0 / 3.0, u.data());
    for (int32_t i = 0; i < r.width; ++i) u[size_t(i)] += in[i] % 5 == 0 ? -u[size_t(i)] : in[i] / 17.0;
    forms.InverseDistances(u.data(), r.width, in[0] % 3 == 0 ? 0.0 : 2.25, 0.9, 0.001, core.data());
    std::memcpy(out, u.data(), u.size() * sizeof(double));
    std::memcpy(out + u.size() * sizeof(double), core.data(), core.size() * sizeof(double));
    return std::vector<int64_t>{};
  });
}

}  // namespace
