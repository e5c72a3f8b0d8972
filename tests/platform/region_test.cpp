#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/region.h"

namespace {

using platform::Rect;
using platform::Region;
using platform::RegionCombine;

TEST(Region, NormalisesAnyRectanglesIntoCanonicalBands) {
  // Overlapping, unordered, one empty: two squares side by side touching in x.
  const Region r = Region::FromRects({{5, 0, 10, 5}, {0, 0, 5, 5}, {3, 3, 3, 9}, {2, 2, 4, 4}});
  EXPECT_EQ(r.Rects(), (std::vector<Rect>{{0, 0, 10, 5}}));
  EXPECT_EQ(r.Bounds(), (Rect{0, 0, 10, 5}));

  // Rows with equal spans are joined into one band; differing rows stay apart.
  const Region bands = Region::FromRects({{0, 0, 4, 1}, {0, 1, 4, 2}, {0, 2, 2, 3}, {6, 2, 8, 3}});
  EXPECT_EQ(bands.Rects(), (std::vector<Rect>{{0, 0, 4, 2}, {0, 2, 2, 3}, {6, 2, 8, 3}}));
  EXPECT_TRUE(Region::FromRects({{1, 1, 1, 5}}).IsEmpty());
}

// Runs of rows made straight into bands give what normalising the same rectangles
// gives, rectangle for rectangle, and a region pixman then works with as its own; input
// that is not a scan's runs goes the normalising way.
TEST(Region, RowRunsMakeTheNormalisedRegion) {
  using Parts = std::vector<std::vector<Rect>>;
  const Parts cases[] = {
      {},
      {{}, {}},
      {{{3, 7, 9, 8}}},
      // Equal rows join, also across parts; a row that differs, or one after a gap
      // row, starts a band.
      {{{0, 0, 4, 1}, {6, 0, 8, 1}, {0, 1, 4, 2}}, {{6, 1, 8, 2}, {0, 2, 4, 3}, {6, 2, 9, 3}},
       {{0, 3, 4, 4}, {6, 3, 9, 4}, {0, 5, 4, 6}, {6, 5, 9, 6}}},
      {{{0, 0, 4, 1}}, {{0, 1, 4, 2}, {1, 2, 4, 3}, {0, 3, 4, 4}, {0, 4, 4, 5}, {5, 4, 6, 5}}},
      // Negative and far coordinates.
      {{{-50, -3, -40, -2}, {-30, -3, 1 << 30, -2}, {-50, -2, -40, -1}, {-30, -2, 1 << 30, -1}}},
      // Not a scan's runs: unordered rows, touching or overlapping runs, empty or taller
      // rectangles.
      {{{0, 2, 4, 3}, {0, 1, 4, 2}}},
      {{{0, 0, 4, 1}, {4, 0, 6, 1}, {0, 1, 6, 2}}},
      {{{0, 0, 4, 1}, {2, 0, 6, 1}}},
      {{{0, 0, 4, 1}, {5, 0, 5, 1}, {0, 1, 4, 2}}},
      {{{0, 0, 4, 3}, {0, 3, 4, 4}}},
  };
  // Rows of a pseudo-random mask with long equal stretches, in parts of 7 rows.
  Parts mask(9);
  uint32_t seed = 12345;
  std::vector<int> row(64);
  for (int32_t y = 0; y < 63; ++y) {
    if (y % 5 != 0)
      for (int& v : row) v = (seed = seed * 1664525u + 1013904223u) >> 30 != 0;
    for (int32_t x = 0; x < 64;) {
      if (!row[size_t(x)]) { ++x; continue; }
      const int32_t start = x;
      while (x < 64 && row[size_t(x)]) ++x;
      mask[size_t(y / 7)].push_back({start, y, x, y + 1});
    }
  }
  std::vector<Parts> all(std::begin(cases), std::end(cases));
  all.push_back(mask);
  const Region other = Region::FromRects({{2, 0, 30, 40}, {-60, 4, -10, 5}});
  for (size_t i = 0; i < all.size(); ++i) {
    std::vector<Rect> flat;
    for (const auto& part : all[i]) flat.insert(flat.end(), part.begin(), part.end());
    const Region expected = Region::FromRects(flat);
    Region made = Region::FromRowRuns(all[i]);
    EXPECT_EQ(made.Rects(), expected.Rects()) << "case " << i;
    EXPECT_EQ(made.Bounds(), expected.Bounds()) << "case " << i;
    for (RegionCombine mode : {RegionCombine::And, RegionCombine::Or, RegionCombine::Diff, RegionCombine::Xor}) {
      Region a, b;
      a.Combine(made, other, mode);
      b.Combine(expected, other, mode);
      EXPECT_EQ(a.Rects(), b.Rects()) << "case " << i << " mode " << int(mode);
    }
    // Made again in the block of a region that holds something already: one of many
    // rectangles (kept or too small), a single rectangle, nothing, this very region.
    for (const Region& before : {Region::FromRowRuns(mask), Region(Rect{1, 2, 3, 4}),
                                 Region(), Region::FromRects({{0, 0, 2, 1}, {3, 0, 5, 1}}), made}) {
      Region again = before;
      again.AssignRowRuns(all[i]);
      EXPECT_EQ(again.Rects(), expected.Rects()) << "case " << i;
      EXPECT_EQ(again.Bounds(), expected.Bounds()) << "case " << i;
      EXPECT_EQ(again, expected) << "case " << i;
    }
    // Moved and copied regions keep their rectangles.
    const Region copy = made;
    const Region moved = std::move(made);
    EXPECT_EQ(moved.Rects(), expected.Rects()) << "case " << i;
    EXPECT_EQ(copy.Rects(), expected.Rects()) << "case " << i;
  }
}

TEST(Region, CombineModes) {
  const Region a(Rect{0, 0, 10, 10});
  const Region b(Rect{5, 5, 15, 15});
  struct Case { RegionCombine mode; std::vector<Rect> expected; };
  const Case cases[] = {
      {RegionCombine::And, {{5, 5, 10, 10}}},
      {RegionCombine::Or, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
      {RegionCombine::Diff, {{0, 0, 10, 5}, {0, 5, 5, 10}}},
      {RegionCombine::Xor, {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
      {RegionCombine::Copy, {{0, 0, 10, 10}}},
  };
  for (const Case& c : cases) {
    Region r;
    r.Combine(a, b, c.mode);
    EXPECT_EQ(r.Rects(), c.expected) << int(c.mode);
  }
  Region self(Rect{0, 0, 4, 4});
  self.Combine(self, Region(Rect{2, 0, 4, 4}), RegionCombine::Diff);
  EXPECT_EQ(self.Rects(), (std::vector<Rect>{{0, 0, 2, 4}}));
}

TEST(Region, OffsetAndRegionData) {
  Region r = Region::FromRects({{0, 0, 2, 1}, {1, 1, 3, 2}});
  r.Offset(10, 20);
  EXPECT_TRUE(r.Contains(10, 20));
  EXPECT_FALSE(r.Contains(10, 21));
  const std::vector<uint8_t> data = r.RegionData();
  ASSERT_EQ(data.size(), 32u + 2 * 16);
  int32_t header[8];
  std::memcpy(header, data.data(), 32);
  EXPECT_EQ(header[0], 32);
  EXPECT_EQ(header[1], 1);
  EXPECT_EQ(header[2], 2);
  EXPECT_EQ(header[3], 32);
  EXPECT_EQ(header[4], 10);
  EXPECT_EQ(header[7], 22);
  int32_t second[4];
  std::memcpy(second, data.data() + 48, 16);
  EXPECT_EQ(second[0], 11);
  EXPECT_EQ(second[1], 21);
  EXPECT_EQ(second[2], 13);
  EXPECT_EQ(second[3], 22);
  EXPECT_EQ(Region().RegionData().size(), 32u);
}

}  // namespace
