// The drawing kernels with wide forms on rows of every width and start: each level gives
// the plain form's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gp_draw_image_filter.h"
#include "support/lane_sweep.h"

namespace {

using namespace platform::gpfilter;

// The horizontal pass of blue-green-red bytes from a source twice as wide: the halving,
// the same weights as general sums, the bilinear widened and the bicubic kernels.
TEST(PlatformLanesSweep, BgrRowPasses) {
  struct Case {
    Kernel kernel;
    bool widen, halving;
  };
  for (const Case c : {Case{Kernel::Bilinear, false, true}, Case{Kernel::Bilinear, false, false},
                       Case{Kernel::Bilinear, true, true}, Case{Kernel::Bicubic, false, true}}) {
    SetHalvingShortcut(c.halving);
    lanesweep::Sweep({6, 3, 1, {3, 6, 7}}, [&](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
      platform::blit::Axis axis;
      axis.DestLen = r.width;
      axis.SrcLen = 2 * r.width;
      AxisWeights w;
      std::vector<uint8_t> valid;
      MakeWeights(axis, 0, r.width, 2 * r.width, c.kernel, c.widen, true, w, valid);
      FilterRow<3, uint8_t, 255>(in + w.Lo * 3, w, out);
      return std::vector<int64_t>{w.Taps, w.Halves};
    });
  }
  SetHalvingShortcut(true);
}

}  // namespace
