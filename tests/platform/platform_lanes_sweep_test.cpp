// The drawing kernels with wide forms on rows of every width and start: each level gives
// the plain form's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gp_draw_image_filter.h"
#include "platform/gp_pair_lanes.h"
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
      const FilterForms forms = FilterFormsAt(Simd::Active());
      FilterRow<3, uint8_t, 255>(forms, in + w.Lo * 3, w, out);
      return std::vector<int64_t>{w.Taps, w.Halves};
    });
  }
  SetHalvingShortcut(true);
}

// The horizontal pass of a strong shrink, whose widened kernels read from 7 to over 30
// source pixels a destination pixel (the last lane step partly masked, or full).
TEST(PlatformLanesSweep, ManyTapBgrRows) {
  for (const int32_t factor : {3, 4, 8})
    for (const Kernel kernel : {Kernel::Bilinear, Kernel::Bicubic})
      lanesweep::Sweep({3 * factor, 3, 1, {2, 3}}, [&](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
        platform::blit::Axis axis;
        axis.DestLen = r.width;
        axis.SrcLen = factor * r.width;
        AxisWeights w;
        std::vector<uint8_t> valid;
        MakeWeights(axis, 0, r.width, factor * r.width, kernel, true, true, w, valid);
        const FilterForms forms = FilterFormsAt(Simd::Active());
        FilterRow<3, uint8_t, 255>(forms, in + w.Lo * 3, w, out);
        return std::vector<int64_t>{w.Taps};
      });
}

// Two-tap passes: the bilinear rows of an enlargement (grey and blue-green-red, through
// the laid-out pairs where the lanes take them) and the columns of two rows.
TEST(PlatformLanesSweep, TwoTapPasses) {
  for (const int channels : {1, 3})
    lanesweep::Sweep({channels, channels, 1, {32, 64}}, [&](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
      platform::blit::Axis axis;
      axis.DestLen = r.width;
      axis.SrcLen = r.width / 2 + 1;
      AxisWeights w;
      std::vector<uint8_t> valid;
      MakeWeights(axis, 0, r.width, axis.SrcLen, Kernel::Bilinear, false, true, w, valid);
      const FilterForms forms = FilterFormsAt(Simd::Active());
      PairLanes lanes;
      MakePairLanes(forms, w, channels, lanes);
      const uint8_t* run = in + w.Lo * channels;
      if (lanes.Ready()) FilterPairRow(forms, run, lanes, out);
      else if (channels == 1) FilterRow<1, uint8_t, 255>(forms, run, w, out);
      else FilterRow<3, uint8_t, 255>(forms, run, w, out);
      return std::vector<int64_t>{w.Taps};
    });
  for (const int32_t k1 : {3000, 12000, kWeightOne})
    lanesweep::Sweep({2, 1, 1, {32, 64}}, [&](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
      const uint8_t* rows[2] = {in, in + r.width};
      const int16_t coef[2] = {int16_t(kWeightOne - k1), int16_t(k1)};
      std::vector<int32_t> acc(size_t(r.width));
      const FilterForms forms = FilterFormsAt(Simd::Active());
      FilterColumn<uint8_t, 255>(forms, rows, coef, 2, r.width, acc.data(), out);
      return std::vector<int64_t>{};
    });
}

}  // namespace
