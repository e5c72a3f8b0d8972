// The image kernels with wide forms on rows of every width, stride and start: each
// level gives the plain form's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "image/modes/every_colour_table.h"
#include "image/modes/mode_gray_luminance.h"
#include "image/selection/flood_spans.h"
#include "image/selection/mask_extremes.h"
#include "image/selection/split_row.h"
#include "image/selection/wand_weights.h"
#include "platform/colors.h"
#include "support/lane_sweep.h"

namespace {

// The grey of every colour through its table, 24- and 32-bit rows; eight and sixteen
// pixels a step, the 24-bit steps keeping two pixels back for their last loads.
TEST(ImageLanesSweep, EveryColourRows) {
  static const std::vector<uint8_t> table = [] {
    std::vector<uint8_t> t(ModeGray::kEveryColour);
    std::mt19937 rnd(5);
    for (uint8_t& v : t) v = uint8_t(rnd());
    return t;
  }();
  lanesweep::Sweep({3, 1, 2, {8, 10, 16, 18}}, [](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
    for (int32_t y = 0; y < r.height; ++y)
      ModeGray::EveryColourRow24(ModeGray::EveryColourFormsAt(Simd::Active()), table.data(), in + y * r.inStride, r.width, out + y * r.outStride);
    return std::vector<int64_t>{};
  });
  lanesweep::Sweep({4, 1, 2, {8, 16}}, [](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
    std::vector<int64_t> opaque;
    for (int32_t y = 0; y < r.height; ++y)
      opaque.push_back(ModeGray::EveryColourRow32(ModeGray::EveryColourFormsAt(Simd::Active()), table.data(),
                                                  in + y * r.inStride, r.width, out + y * r.outStride));
    return opaque;
  });
}

// The wand's weights of grey, 24- and 32-bit rows, hard and soft, from an opaque and a
// clear seed.
TEST(ImageLanesSweep, WandWeights) {
  struct Case {
    int32_t bytes;
    uint8_t seed[4];
    int32_t tolerance;
    bool soft;
  };
  const Case cases[] = {{1, {128}, 30, true},           {1, {0}, 0, false},
                        {3, {20, 200, 90}, 40, true},   {3, {255, 255, 255}, 8, false},
                        {4, {20, 200, 90, 255}, 40, true}, {4, {0, 0, 0, 0}, 60, true}};
  for (const Case& c : cases) {
    const wand::WeightTable table = wand::MakeWeights(c.tolerance, c.soft);
    lanesweep::Sweep({c.bytes, 1, 2, {8, 32, 64}}, [&](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
      const wand::PixelWeights weights(table, c.bytes, c.seed, Simd::Active());
      for (int32_t y = 0; y < r.height; ++y) weights.Row(in + y * r.inStride, r.width, out + y * r.outStride);
      return std::vector<int64_t>{};
    });
  }
}

// A split shape's row: edge rectangles left and right of the inside run, every other
// byte 0; the edges clamped and the runs taken (with runs on the first row, without on
// the second), 64 bytes a step.
TEST(ImageLanesSweep, SplitShapeRows) {
  lanesweep::Sweep({1, 1, 2, {64, 128}}, [](const uint8_t*, uint8_t* mask, const lanesweep::Rows& r) {
    const int32_t w = r.width;
    const platform::RowRun inside{w / 3, 2 * w / 3};
    std::vector<int64_t> extra;
    for (int32_t y = 0; y < r.height; ++y) {
      uint8_t* row = mask + y * r.outStride;
      const std::vector<platform::Rect> edges = {{w / 8, y, inside.First, y + 1}, {inside.End, y, w, y + 1}};
      std::fill(row, row + edges[0].Left, uint8_t(0));
      std::fill(row + inside.First, row + inside.End, uint8_t(255));
      std::vector<platform::Rect> runs;
      splitrow::FormsAt(Simd::Active()).ClampAndAppendRuns(row, y, inside, edges.begin(), edges.end(), y == 0 ? &runs : nullptr);
      for (const platform::Rect& q : runs) extra.insert(extra.end(), {q.Left, q.Top, q.Right, q.Bottom});
    }
    return extra;
  });
}

// The flood's scans of a row (its mask, then its weights, in one block): from positions
// around the ends and the sets of 32, the positions each finds.
TEST(ImageLanesSweep, FloodScans) {
  lanesweep::Sweep({2, 1, 1, {32, 64}}, [](const uint8_t* in, uint8_t*, const lanesweep::Rows& r) {
    const int32_t w = r.width;
    const uint8_t *mask = in, *weight = in + w;
    const flood::Forms scans = flood::FormsAt(Simd::Active());
    std::vector<int64_t> found;
    for (const int32_t x : {0, 1, 31, 32, 33, w / 2, w - 33, w - 32, w - 1, w}) {
      if (x < 0 || x > w) continue;
      for (const bool want : {true, false}) found.push_back(scans.Find(mask, weight, x, w, want));
      found.push_back(scans.FreeStart(mask, weight, x));
      for (const int32_t lo : {0, 1, x / 3}) found.push_back(scans.FreeStartAbove(mask, weight, x, lo));
    }
    return found;
  });
}

// The byte maxima and minima of two and three mask rows (one block holds them).
TEST(ImageLanesSweep, MaskExtremes) {
  lanesweep::Sweep({3, 1, 1, {32, 64}}, [](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
    const int32_t w = r.width;
    const maskextremes::Forms<true> most = maskextremes::FormsAt<true>(Simd::Active());
    const maskextremes::Forms<false> least = maskextremes::FormsAt<false>(Simd::Active());
    std::vector<uint8_t> results;
    most.Pair(out, in, in + w, w);
    results.assign(out, out + w);
    least.Pair(out, in, in + w, w);
    results.insert(results.end(), out, out + w);
    least.Triple(out, in, in + w, in + 2 * w, w);
    results.insert(results.end(), out, out + w);
    most.Triple(out, in, in + w, in + 2 * w, w);
    return std::vector<int64_t>(results.begin(), results.end());
  });
}

// Grey levels of 24-bit rows and grey over white of 32-bit ones, 64 pixels a step in
// stretches of 1024, for two standards.
TEST(ImageLanesSweep, GreyRows) {
  for (const int32_t standard : {0, 1}) {
    const ModeGray::LuminanceMap& map = ModeGray::LuminanceMap::ForPixels(standard);
    lanesweep::Sweep({3, 1, 2, {64, 1024}}, [&](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
      const ModeGray::GreyForms forms = map.FormsAt(Simd::Active());
      for (int32_t y = 0; y < r.height; ++y)
        map.GreyRow24(forms, in + y * r.inStride, r.width, out + y * r.outStride, nullptr);
      return std::vector<int64_t>{};
    });
    lanesweep::Sweep({4, 1, 2, {64, 1024}}, [&](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
      const ModeGray::GreyForms forms = map.FormsAt(Simd::Active());
      for (int32_t y = 0; y < r.height; ++y)
        map.GreyOverWhiteRow32(forms, in + y * r.inStride, r.width, out + y * r.outStride, nullptr);
      return std::vector<int64_t>{};
    });
  }
}

// A turn by any angle of pictures of every width, eight pixels a step of the 512-bit
// samples; small angles keep the turned pictures small.
TEST(ImageLanesSweep, TurnByAnyAngle) {
  const COLORREF back = platform::Rgb(200, 30, 170);
  lanesweep::SweepImage({golden::Grey8, golden::Rgb24, golden::Argb32}, {1, 1, 2, {8, 16}},
                        [&](CImage& i) { i.Rotate(1, back); }, false);
  lanesweep::SweepImage({golden::Rgb24}, {1, 1, 3, {8, 16}}, [&](CImage& i) { i.Rotate(-3, back); }, false);
}

}  // namespace
