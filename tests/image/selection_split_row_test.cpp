// A split shape's row: the edge bytes' clamp and the row's runs, in the lanes and one
// byte at a time, against what clamping each byte and scanning the whole row give.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/simd.h"
#include "image/selection/mask_runs.h"
#include "image/selection/split_row.h"

namespace {

using platform::Rect;
using platform::RowRun;

uint8_t Clamped(uint8_t v) { return v == 252 ? 255 : v == 4 ? 0 : v; }

struct Layout {
  const char* name;
  RowRun inside;
  std::vector<Rect> edges;  // of row 3, left to right
};

TEST(SelectionSplitRow, ClampAndRunsMatchAByteScanOfTheRow) {
  constexpr int32_t kWidth = 400, kRow = 3;
  auto edge = [](int32_t l, int32_t r) { return Rect{l, kRow, r, kRow + 1}; };
  const std::vector<Layout> layouts = {
      {"one rectangle, no inside", {0, 0}, {edge(5, 395)}},
      {"inside with edges touching it", {100, 300}, {edge(37, 100), edge(300, 365)}},
      {"edges of 1, 63, 64 and 65 bytes apart from the inside", {200, 210}, {edge(0, 1), edge(2, 65), edge(70, 134), edge(300, 365)}},
      {"inside after every edge", {390, 400}, {edge(10, 74), edge(74, 139)}},
      {"inside before every edge", {0, 10}, {edge(10, 140), edge(141, 142)}},
      {"nothing", {0, 0}, {}},
  };
  std::mt19937 rng(7);
  for (const Layout& layout : layouts)
    for (int pattern = 0; pattern < 4; ++pattern) {
      // Edge bytes: every value in turn, random with many zeros, long full stretches
      // across the 64-byte steps, or 252 and 4 alone; inside 255, the rest 0.
      std::vector<uint8_t> row(kWidth, 0);
      for (int32_t x = layout.inside.First; x < layout.inside.End; ++x) row[size_t(x)] = 255;
      int32_t k = 0;
      for (const Rect& e : layout.edges)
        for (int32_t x = e.Left; x < e.Right; ++x, ++k) {
          const uint32_t r = rng();
          row[size_t(x)] = pattern == 0   ? uint8_t(k * 7 + 3)
                           : pattern == 1 ? uint8_t(r % 3 == 0 ? 0 : r >> 24)
                           : pattern == 2 ? uint8_t((k / 50) % 2 ? 252 : 0)
                                          : uint8_t((k / 3) % 3 == 0 ? 4 : (k / 3) % 3 == 1 ? 252 : 0);
        }
      std::vector<uint8_t> expected = row;
      for (uint8_t& v : expected) v = Clamped(v);
      std::vector<Rect> expectedRuns;
      maskruns::AppendRuns(expected.data(), kRow, kWidth, 0, expectedRuns);
      for (bool widest : {true, false})
        for (bool withRuns : {true, false}) {
          const Simd::ScopedCap cap(widest ? Simd::kAvx512Vbmi : Simd::kAvx2);
          std::vector<uint8_t> bytes = row;
          std::vector<Rect> runs = {{1, 0, 2, 1}};  // an earlier row's run stays as it is
          (widest ? splitrow::FormsAt(Simd::Active()).ClampAndAppendRuns : splitrow::ClampAndAppendRunsPlain)(
              bytes.data(), kRow, layout.inside, layout.edges.begin(), layout.edges.end(), withRuns ? &runs : nullptr);
          EXPECT_EQ(bytes, expected) << layout.name << " pattern " << pattern << (widest ? " lanes" : " plain");
          std::vector<Rect> want = {{1, 0, 2, 1}};
          if (withRuns) want.insert(want.end(), expectedRuns.begin(), expectedRuns.end());
          EXPECT_EQ(runs, want) << layout.name << " pattern " << pattern << (widest ? " lanes" : " plain");
        }
    }
}

}  // namespace
