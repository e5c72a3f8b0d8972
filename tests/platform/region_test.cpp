#include <gtest/gtest.h>

#include <cstring>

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
