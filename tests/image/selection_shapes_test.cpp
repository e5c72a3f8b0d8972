/*
 * Checks how a selection is built from shapes, lines, the magic wand, other selections and an
 * image's alpha channel, and how each result is combined with the mask already there. The rules
 * repeat across the sources: a moved mask is first written back at offset 0, the new shape is then
 * merged byte by byte, and a result with nothing in it turns into the state without a selection.
 * That state has a flag of its own while its mask bytes read 255, so tests look at the flag as
 * well as the bytes. The wand is also compared with searches written in the tests, with and
 * without the wide lanes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <functional>
#include <random>

#include "base/byte_lanes.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/selection/selection_codes.h"
#include "selection_test_helpers.h"

namespace {

using namespace seltest;

// The log is attached after the mask is created, so it holds only events from the test's own
// calls. The mask is wider than it is high, which makes swapped axes show up.
class SelectionShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::MessageBoxes().Clear();
    ASSERT_TRUE(sel.CreateNewSelection(12, 10));
    sel.SetAntiAlias(true);
    sel.AddListener(&log);
  }
  // log is destroyed before sel, being declared after it, so it has to be detached here.
  void TearDown() override { sel.RemoveListener(&log); }
  CSelection sel;
  EventLog log;
};

TEST_F(SelectionShapesTest, RectangleSortsCornersAndSelectsHalfOpenArea) {
  CSelection big;
  ASSERT_TRUE(big.CreateNewSelection(50, 50));
  big.SetAntiAlias(true);
  EventLog events;
  big.AddListener(&events);
  int32_t x1 = 30, y1 = 40, x2 = 10, y2 = 20;
  EXPECT_TRUE(big.AddRectangle(x1, y1, x2, y2));
  // The corners are passed by reference and come back in order, so the caller sees (30, 40, 10,
  // 20) turned into (10, 20, 30, 40).
  EXPECT_EQ((std::vector<int32_t>{x1, y1, x2, y2}), (std::vector<int32_t>{10, 20, 30, 40}));
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x)
      ASSERT_EQ(At(big, x, y), (x >= 10 && x < 30 && y >= 20 && y < 40) ? 255 : 0) << x << "," << y;
  EXPECT_FALSE(big.UseDefaultSetting());
  // Right and bottom are exclusive here too: the last selected pixel is (29, 39).
  EXPECT_EQ(big.Region().Bounds(), (platform::Rect{10, 20, 30, 40}));
  EXPECT_EQ(events.events, kOuterPair) << "no feather, no inner events";
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
  big.RemoveListener(&events);
}

TEST_F(SelectionShapesTest, FeatherRadiusIsClampedAndRunsAsInnerCall) {
  sel.SetFeatherRadius(300);
  int32_t x1 = 0, y1 = 0, x2 = 12, y2 = 10;
  // SetFeatherRadius is given 300, and the radius is read back after this call as 250. Feathering
  // runs as an inner step, so its events are marked true and lie between the outer pair.
  sel.AddRectangle(x1, y1, x2, y2);
  EXPECT_EQ(sel.FeatherRadius(), 250);
  EXPECT_EQ(log.events, (Events{{'B', false}, {'B', true}, {'C', true}, {'C', false}}));
  // Beyond the edge the nearest pixel is repeated, so each weighted sum is 255 times the sum of
  // the weights and divides back to 255.
  EXPECT_TRUE(sel.IsAllPixelSelected()) << "with edges clamped, a full mask stays full";
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

// Combining: each mode against the byte rule, applied to the shape bytes that the same
// shape gets on an empty mask, with and without a feather radius.
TEST_F(SelectionShapesTest, CombineModesFollowTheByteRules) {
  const std::vector<std::string> before = {
      "############", "######......", "######......", "55555555....", "55555555....",
      "............", "....########", "....########", "....99999999", "............"};
  // The index is the mode. Slot 0 is only a placeholder: the loop below starts at 1, and calling
  // an empty std::function would throw. For a mask byte of 125 under a shape byte of 255 the three
  // rules give 255, 0 and 125.
  const std::function<uint8_t(uint8_t, uint8_t)> rules[] = {
      nullptr, [](uint8_t m, uint8_t s) { return std::max(m, s); },
      [](uint8_t m, uint8_t s) { return uint8_t(s > m ? 0 : m - s); },
      [](uint8_t m, uint8_t s) { return std::min(m, s); }};
  for (const int32_t feather : {0, 2}) {
    // The same rectangle on an untouched mask gives the shape's own bytes, feathered or not. These
    // are what the rule has to be applied to.
    CSelection shape;
    ASSERT_TRUE(shape.CreateNewSelection(12, 10));
    shape.SetAntiAlias(true);
    shape.SetFeatherRadius(feather);
    int32_t a = 3, b = 1, c = 9, d = 8;
    shape.AddRectangle(a, b, c, d);
    for (int32_t mode = 1; mode <= 3; ++mode) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " feather " << feather);
      SetMask(sel, before);
      sel.SetSelectionMode(mode);
      sel.SetFeatherRadius(feather);
      log.events.clear();
      int32_t x1 = 3, y1 = 1, x2 = 9, y2 = 8;
      sel.AddRectangle(x1, y1, x2, y2);
      // sel has been overwritten by now, so the mask from before the call is built a second time
      // to read the rule's first operand.
      CSelection old;
      ASSERT_TRUE(old.CreateNewSelection(12, 10));
      SetMask(old, before);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
          ASSERT_EQ(At(sel, x, y), rules[mode](At(old, x, y), At(shape, x, y))) << x << "," << y;
      EXPECT_EQ(log.events, kOuterPair) << "the scratch shape's own events reach nobody";
    }
  }
}

// The two selected bytes stand for image columns 2 and 3 once the offset is 2. They must be moved
// there before the shape is merged: a byte written at column 8 under that offset would stand for
// column 10.
TEST_F(SelectionShapesTest, CombiningBakesTheOffsetFirst) {
  SetMask(sel, {"##.........."});
  sel.SetLeft(2);
  sel.SetSelectionMode(SelectionCombineMode::Add);
  int32_t x1 = 8, y1 = 0, x2 = 9, y2 = 1;
  sel.AddRectangle(x1, y1, x2, y2);
  EXPECT_EQ(sel.Left(), 0);
  EXPECT_EQ(MaskRows(sel)[0], "..##....#...");
}

TEST_F(SelectionShapesTest, IntersectionThatMissesEndsWithoutSelection) {
  SetMask(sel, {"###", "###"});
  sel.SetSelectionMode(SelectionCombineMode::Intersect);
  int32_t x1 = 6, y1 = 5, x2 = 10, y2 = 9;
  sel.AddRectangle(x1, y1, x2, y2);
  EXPECT_EQ(Prompts(), std::vector<std::string>{kEmptyWarning});
  EXPECT_TRUE(sel.UseDefaultSetting());
  EXPECT_FALSE(sel.Visible());
  // The state without a selection keeps its mask at 255. A full selection has the same bytes, so
  // UseDefaultSetting() is what tells the two apart.
  EXPECT_EQ(At(sel, 0, 0), 255);
}

// The shape is built in a scratch selection, which falls into the empty state and so reads 255
// everywhere. Merging those bytes by maximum would select the whole image, so the merge has to be
// skipped.
TEST_F(SelectionShapesTest, EmptyFeatheredShapeAddsNothing) {
  SetMask(sel, {"....", ".##."});
  sel.SetSelectionMode(SelectionCombineMode::Add);
  sel.SetFeatherRadius(3);
  int32_t x1 = 5, y1 = 5, x2 = 5, y2 = 9;  // no width
  sel.AddRectangle(x1, y1, x2, y2);
  EXPECT_EQ(Prompts(), std::vector<std::string>{kEmptyWarning}) << "the empty shape is reported";
  EXPECT_FALSE(sel.UseDefaultSetting());
  EXPECT_EQ(MaskRows(sel)[1], ".##.........");
  EXPECT_EQ(MaskRows(sel)[5], "............") << "rather than the scratch's full mask";
}

TEST_F(SelectionShapesTest, EllipseEdgesAreClampedAndSymmetric) {
  int32_t x1 = 0, y1 = 0, x2 = 12, y2 = 10;
  sel.AddEllipse(x1, y1, x2, y2);
  int partial = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      // Soft edges close to full or to empty are snapped, so neither 252 nor 4 may turn up.
      EXPECT_NE(At(sel, x, y), 252);
      EXPECT_NE(At(sel, x, y), 4);
      // The partner of (x, y) under a half turn is (11 - x, 9 - y) on a 12 x 10 mask. A difference
      // of 2 is allowed, since the two edges may be rounded differently.
      EXPECT_NEAR(At(sel, x, y), At(sel, 11 - x, 9 - y), 2);
      partial += At(sel, x, y) > 0 && At(sel, x, y) < 255;
    }
  EXPECT_EQ(At(sel, 6, 5), 255);
  EXPECT_EQ(At(sel, 0, 0), 0);
  EXPECT_GT(partial, 8);

  sel.SetAntiAlias(false);
  // The corners are already in order from the first call and can be passed again.
  sel.AddEllipse(x1, y1, x2, y2);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_TRUE(At(sel, x, y) == 0 || At(sel, x, y) == 255);
}

// Too few points is not an error: the call returns true and ends like any other shape that covers
// nothing, with the warning and without a selection. A null list with a count of 3 ends the same
// way.
TEST_F(SelectionShapesTest, PolygonsWithTooFewPointsSelectNothing) {
  const platform::Point pts[] = {{1, 1}, {8, 1}, {8, 8}};
  for (const int32_t count : {0, 1, 2}) {
    test::MessageBoxes().Clear();
    EXPECT_TRUE(sel.AddPolygon(pts, count, 0));
    EXPECT_EQ(Prompts(), std::vector<std::string>{kEmptyWarning}) << count;
    EXPECT_TRUE(sel.UseDefaultSetting());
  }
  EXPECT_TRUE(sel.AddPolygon(nullptr, 3, 0));
  EXPECT_TRUE(sel.UseDefaultSetting());
}

TEST_F(SelectionShapesTest, PolygonFarOutsideAndFillModes) {
  // The sides are 4294967295 long, more than a 32-bit difference can hold, so the coordinates must
  // be limited or widened before they are subtracted.
  const platform::Point huge[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  sel.AddPolygon(huge, 4, 1);
  EXPECT_TRUE(sel.IsAllPixelSelected());
  EXPECT_FALSE(sel.UseDefaultSetting());

  // Two squares in one outline, both drawn in the same direction. Around (5, 5) the outline passes
  // twice: an even count leaves a hole in mode 0, while the winding number 2 is not zero and fills
  // it in mode 1. (1, 5) is enclosed once and is selected in mode 0.
  const platform::Point loops[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                                   {2, 2}, {8, 2},  {8, 8},   {2, 8},  {2, 2}};
  sel.AddPolygon(loops, 10, 0);
  EXPECT_EQ(At(sel, 5, 5), 0);
  EXPECT_EQ(At(sel, 1, 5), 255);
  sel.AddPolygon(loops, 10, 1);
  EXPECT_EQ(At(sel, 5, 5), 255);
}

TEST_F(SelectionShapesTest, SingleRowsAndColumns) {
  sel.SetAntiAlias(false);
  SetMask(sel, {".#"});
  sel.SetLeft(2);
  sel.SetSelectionMode(SelectionCombineMode::Add);
  // The last argument picks what is drawn through the point: 0 a column, 1 a row, 2 both. Here it
  // is column 5, over the full height.
  sel.AddLine(5, 0, 0);
  EXPECT_EQ(MaskRows(sel)[0], "...#.#......") << "the old column moved to 3, image column 5 added";
  EXPECT_EQ(MaskRows(sel)[9], ".....#......");
  EXPECT_EQ(log.events, kOuterPair);

  sel.SetSelectionMode(SelectionCombineMode::Intersect);
  // Row 9 meets the columns left by the last step in one place only, (5, 9).
  sel.AddLine(0, 9, 1);
  EXPECT_EQ(MaskRows(sel)[9], ".....#......");
  EXPECT_EQ(MaskRows(sel)[0], "............");

  sel.SetSelectionMode(SelectionCombineMode::New);
  sel.AddLine(2, 3, 2);
  EXPECT_EQ(MaskRows(sel)[3], "############");
  EXPECT_EQ(MaskRows(sel)[0], "..#.........");

  sel.SetSelectionMode(SelectionCombineMode::Subtract);
  // Taking row 3 away also removes the crossing at (2, 3), but the rest of column 2 stays.
  sel.AddLine(0, 3, 1);
  EXPECT_EQ(MaskRows(sel)[3], "............");
  EXPECT_EQ(MaskRows(sel)[4], "..#.........");
  EXPECT_EQ(sel.FeatherRadius(), 0);
}

TEST_F(SelectionShapesTest, SelectAllAndInvert) {
  SetMask(sel, {"#5."});
  sel.SetLeft(1);
  log.events.clear();
  sel.InvertSelect();
  // With an offset of 1, the bytes 255 and 125 move to columns 1 and 2. Inverting then gives 0 and
  // 255 - 125 = 130, and the pixels uncovered by the move, 0 before, become 255.
  EXPECT_EQ(At(sel, 0, 0), 255) << "baked offset, then inverted";
  EXPECT_EQ(At(sel, 1, 0), 0);
  EXPECT_EQ(At(sel, 2, 0), 130);
  EXPECT_EQ(At(sel, 3, 0), 255);
  EXPECT_EQ(log.events, kOuterPair);

  log.events.clear();
  // An offset left in place would push the full mask partly off the image, so SelectAll has to
  // reset it.
  sel.SetTop(3);
  sel.SelectAll();
  EXPECT_TRUE(sel.IsAllPixelSelected());
  EXPECT_EQ(sel.Top(), 0);
  EXPECT_EQ(log.events, kOuterPair);

  // The inverse of a full mask is empty and is treated like any other empty result.
  sel.InvertSelect();
  EXPECT_EQ(Prompts(), std::vector<std::string>{kEmptyWarning});
  EXPECT_TRUE(sel.UseDefaultSetting());
}

// ---- Magic wand ----

class SelectionMagicWandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::MessageBoxes().Clear();
    img = CImage::New();
    ASSERT_TRUE(img->CreateNewImage(8, 3, 24, 0));
    ASSERT_TRUE(sel.CreateNewSelection(8, 3));
    sel.SetAntiAlias(true);
  }
  // Takes red, green, blue and stores them as blue, green, red. Pixels a test does not set stay
  // black.
  void Set(int x, int y, int r, int g, int b) {
    uint8_t* p = img->Pointer() + y * img->Stride() + x * 3;
    p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r);
  }
  CImagePtr img;
  CSelection sel;
};

TEST_F(SelectionMagicWandTest, SoftEdgeByDistance) {
  // Distances to the seed (100, 100, 100): 10, 12, 15 (one channel up, one down: 8 + 7).
  Set(0, 0, 100, 100, 100);
  Set(1, 0, 110, 100, 100);
  Set(2, 0, 112, 100, 100);
  Set(3, 0, 108, 100, 93);
  for (int x = 4; x < 8; ++x) Set(x, 0, 100, 100, 100);
  // Contiguous and global runs must agree on the weights and differ only in reach. Pixel 3 weighs
  // 0 and blocks the row, so the seed-coloured pixels 4 to 7 are found by the global search alone.
  for (const bool contiguous : {true, false}) {
    EXPECT_TRUE(sel.AddMagicWnd(*img, 0, 0, 10, contiguous, true));
    EXPECT_EQ(At(sel, 1, 0), 255);
    // Full up to the tolerance of 10, then falling until 1.5 times that, where it reaches 0.
    // Distance 12 gives 768 - 512 x 12 div 10 = 768 - 614 = 154; distance 15 is at the limit and
    // gives 0.
    EXPECT_EQ(At(sel, 2, 0), 154);
    EXPECT_EQ(At(sel, 3, 0), 0);
    EXPECT_EQ(At(sel, 5, 0), contiguous ? 0 : 255) << "beyond the unselected pixel";
  }
  sel.SetAntiAlias(false);
  sel.AddMagicWnd(*img, 0, 0, 10, true, true);
  EXPECT_EQ(At(sel, 2, 0), 0);

  // With tolerance 0 only pixels that equal the seed are taken.
  sel.AddMagicWnd(*img, 0, 0, 0, false, true);
  EXPECT_EQ(At(sel, 0, 0), 255);
  EXPECT_EQ(At(sel, 1, 0), 0);
  EXPECT_EQ(At(sel, 0, 1), 0) << "black is not the seed colour";
}

TEST_F(SelectionMagicWandTest, ContiguousStopsAtDiagonalGap) {
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) Set(x, y, 200, 200, 200);
  Set(0, 0, 0, 0, 0);
  Set(1, 1, 0, 0, 0);
  Set(2, 2, 0, 0, 0);
  // The black diagonal cuts off the lower left corner. (0, 1) and (1, 0) touch only at their
  // corners, so the fill, which moves up, down, left and right, cannot slip through to the other
  // side.
  sel.AddMagicWnd(*img, 0, 2, 5, true, true);
  EXPECT_EQ(MaskRows(sel), (std::vector<std::string>{"........", "#.......", "##......"}));
}

// A blotchy picture of few colours, runs of every length: mostly one of three levels in
// blobs, now and then a stray, a fifth of the 32-bit pixels clear.
CImagePtr Blotches(int bits, int32_t w, int32_t h, std::mt19937& rnd) {
  CImagePtr pic = CImage::New();
  // ASSERT macros return without a value and so cannot be used in a function that returns
  // something; a null pointer tells the caller instead.
  if (!pic->CreateNewImage(w, h, bits, 0)) return nullptr;
  const int32_t bpp = bits / 8;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int blob = ((x / 5 + y / 4) ^ (x * y / 37)) % 3;
      // One pixel in nine gets a random level. The others take 60, 110 or 160 plus up to 11, so a
      // tolerance of 30 joins a blob but does not bridge two levels 50 apart.
      const uint8_t level = rnd() % 9 == 0 ? uint8_t(rnd()) : uint8_t(60 + 50 * blob + rnd() % 12);
      uint8_t* px = pic->Pointer() + int64_t(y) * pic->Stride() + int64_t(x) * bpp;
      // The colour channels step up by one from the level, and the fourth byte, present only at 32
      // bits, is the alpha: 0 for one pixel in five, else 255.
      for (int32_t c = 0; c < bpp; ++c) px[c] = c == 3 ? uint8_t(rnd() % 5 == 0 ? 0 : 255) : uint8_t(level + c);
    }
  return pic;
}

// The contiguous wand against a plain search of its own: the seed's 4-connected
// component of the pixels the global wand weighs above 0, each with that weight, with
// the wide lanes and without. Rows not a multiple of 8 or 32 wide.
TEST_F(SelectionMagicWandTest, ContiguousIsTheSeedsComponentOfTheGlobalWeights) {
  std::mt19937 rnd(7);
  for (const bool lanes : {true, false})
  for (const int bits : {24, 32, 8}) {
    // Holds until the end of this round of the loop, so each bit depth runs its cases under a
    // single setting.
    const Simd::ScopedCap cap(lanes ? Simd::kAvx512Vbmi : Simd::kPlain);
    for (const int32_t w : {100, 61, 8, 1}) {
      const int32_t h = 37;
      const CImagePtr blotches = Blotches(bits, w, h, rnd);
      ASSERT_TRUE(blotches);
      const CImage& pic = *blotches;
      for (const bool soft : {false, true})
        for (const int32_t tolerance : {0, 8, 30})
          for (const auto& [sx, sy] : {std::pair{0, 0}, std::pair{w / 2, h / 2}, std::pair{w - 1, h - 1}}) {
            SCOPED_TRACE(::testing::Message() << bits << "-bit " << w << " wide, soft " << soft << ", tolerance "
                                              << tolerance << ", seed " << sx << "," << sy << ", lanes " << lanes);
            // Two fresh selections with the same settings, so that the only difference between
            // them is the contiguous flag.
            CSelection global, contiguous;
            ASSERT_TRUE(global.CreateNewSelection(w, h));
            ASSERT_TRUE(contiguous.CreateNewSelection(w, h));
            global.SetAntiAlias(soft);
            contiguous.SetAntiAlias(soft);
            global.FillMagicWandRegion(pic, sx, sy, tolerance, false);
            contiguous.FillMagicWandRegion(pic, sx, sy, tolerance, true);
            std::vector<uint8_t> expected(size_t(w) * size_t(h), 0);
            std::deque<std::pair<int32_t, int32_t>> queue{{sx, sy}};
            // The seed is entered by hand at 255 and the search starts from it; its own weight is
            // not looked up.
            expected[size_t(sy) * size_t(w) + size_t(sx)] = 255;
            while (!queue.empty()) {
              const auto [x, y] = queue.front();
              queue.pop_front();
              for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int32_t nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                uint8_t& e = expected[size_t(ny) * size_t(w) + size_t(nx)];
                const uint8_t weight = At(global, nx, ny);
                // A nonzero entry doubles as the mark for a visited pixel, so no pixel is queued
                // twice. A weight of 0 ends the search in that direction.
                if (e != 0 || weight == 0) continue;
                e = weight;
                queue.emplace_back(nx, ny);
              }
            }
            for (int32_t y = 0; y < h; ++y)
              for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(At(contiguous, x, y), expected[size_t(y) * size_t(w) + size_t(x)]) << x << "," << y;
          }
    }
  }
}

// The weights made in the wide lanes are those of the plain loop: every format, hard and
// soft edges, tolerances from none to all, seeds on each level and on a clear pixel.
TEST_F(SelectionMagicWandTest, WeightsInLanesEqualThePlainOnes) {
  std::mt19937 rnd(11);
  for (const int bits : {24, 32, 8}) {
    // 263 = 4 x 64 + 7, so there is a remainder after whole blocks of 8, 16, 32 or 64 pixels, and
    // the seed at 262 lies in it.
    const int32_t w = 263, h = 9;
    const CImagePtr pic = Blotches(bits, w, h, rnd);
    ASSERT_TRUE(pic);
    if (bits == 32) {
      // Partial alphas, and a clear seed at x 37.
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; x += 7) pic->Pointer()[int64_t(y) * pic->Stride() + x * 4 + 3] = uint8_t(x * 3 + y);
      // 37 is not a multiple of 7, so the loop above leaves this pixel alone. Row 4 is the row of
      // the seeds used below.
      pic->Pointer()[4 * int64_t(pic->Stride()) + 37 * 4 + 3] = 0;
    }
    for (const bool soft : {false, true})
      for (const int32_t tolerance : {0, 1, 8, 30, 200, 255})
        for (const int32_t sx : {0, 37, 131, 262})
          for (const bool contiguous : {false, true}) {
            // Indexed by the bool: slot 1 takes the mask made with lanes, slot 0 the plain one.
            std::vector<uint8_t> masks[2];
            for (const bool lanes : {true, false}) {
              const Simd::ScopedCap cap(lanes ? Simd::kAvx512Vbmi : Simd::kPlain);
              CSelection s;
              ASSERT_TRUE(s.CreateNewSelection(w, h));
              s.SetAntiAlias(soft);
              s.FillMagicWandRegion(*pic, sx, 4, tolerance, contiguous);
              for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) masks[lanes].push_back(At(s, x, y));
            }
            EXPECT_EQ(masks[0], masks[1]) << bits << "-bit, soft " << soft << ", tolerance " << tolerance << ", seed "
                                          << sx << ", contiguous " << contiguous;
          }
  }
}

// With a clear seed, colour plays no part and the alphas are compared: 0, 0 and 3 lie within 5 of
// the seed's 0, and 200 does not. The second pixel is taken although its colour differs.
TEST_F(SelectionMagicWandTest, TransparentSeedWeighsOthersByAlpha) {
  CImage argb;
  ASSERT_TRUE(argb.CreateNewImage(4, 1, 32, 0));
  uint8_t* p = argb.Pointer();
  const uint8_t px[4][4] = {{9, 9, 9, 0}, {50, 60, 70, 0}, {0, 0, 0, 3}, {0, 0, 0, 200}};
  for (int i = 0; i < 4; ++i) std::copy_n(px[i], 4, p + 4 * i);
  sel.CreateNewSelection(4, 1);
  sel.SetAntiAlias(false);
  sel.AddMagicWnd(argb, 0, 0, 5, false, true);
  EXPECT_EQ(MaskRows(sel)[0], "###.");
  // An opaque seed never takes transparent pixels.
  sel.AddMagicWnd(argb, 3, 0, 255, false, true);
  EXPECT_EQ(MaskRows(sel)[0], "..##");
}

TEST_F(SelectionMagicWandTest, IndexedImagesAreRefused) {
  EventLog log;
  sel.AddListener(&log);
  for (const int bits : {1, 4, 8}) {
    CImage indexed;
    ASSERT_TRUE(indexed.CreateNewImage(8, 3, bits, 0));
    // The format is set explicitly because a new 8-bit image starts as grey, which the wand
    // accepts.
    indexed.SetPixelFormat(bits == 1 ? PixelFormat1bppIndexed : bits == 4 ? PixelFormat4bppIndexed
                                                                          : PixelFormat8bppIndexed);
    // A mark that would be lost if the refusal came after the mask had been touched.
    At(sel, 0, 0) = 77;
    EXPECT_FALSE(sel.AddMagicWnd(indexed, 0, 0, 10, true, true));
    EXPECT_EQ(At(sel, 0, 0), 77);
  }
  EXPECT_TRUE(log.events.empty());
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 3u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "暂时不支持该模式下的魔术棒工具.");
  sel.RemoveListener(&log);
}

// One seed lies left of the image, the other on row 3, the first below an image three rows high.
// Even the mode that replaces the mask must leave it as it was, rather than clear it and then find
// nothing.
TEST_F(SelectionMagicWandTest, SeedOffTheImageKeepsTheMask) {
  At(sel, 3, 1) = 200;
  sel.SetSelectionMode(SelectionCombineMode::New);
  sel.AddMagicWnd(*img, -1, 0, 10, true, true);
  sel.AddMagicWnd(*img, 0, 3, 10, false, true);
  EXPECT_EQ(At(sel, 3, 1), 200);
  EXPECT_EQ(At(sel, 0, 0), 0);
}

TEST_F(SelectionMagicWandTest, GreyImagesAndAddMode) {
  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(6, 1, 8, 0));
  ASSERT_EQ(grey.PixelFormat(), PixelFormat8bppGray);
  const uint8_t row[6] = {10, 12, 40, 10, 14, 90};
  std::copy_n(row, 6, grey.Pointer());
  sel.CreateNewSelection(6, 1);
  sel.SetAntiAlias(false);
  // From the seed's 10, the levels 10 and 12 are within 3, while 14 is 4 away. Pixel 3 is taken
  // despite the 40 before it, as the search is global.
  sel.AddMagicWnd(grey, 0, 0, 3, false, true);
  EXPECT_EQ(MaskRows(sel)[0], "##.#..");
  sel.SetSelectionMode(SelectionCombineMode::Add);
  // Seeded on 90 with tolerance 0, this finds pixel 5 alone and adds it to the earlier result.
  sel.AddMagicWnd(grey, 5, 0, 0, true, true);
  EXPECT_EQ(MaskRows(sel)[0], "##.#.#");
}

// The wand's area is the seed's 4-connected component: checked against a plain
// breadth-first fill on random images.
TEST_F(SelectionMagicWandTest, MatchesPlainFloodFill) {
  std::mt19937 rng(7);
  const int w = 23, h = 17;
  CImage noisy;
  ASSERT_TRUE(noisy.CreateNewImage(w, h, 24, 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 3; ++x) noisy.Pointer()[y * noisy.Stride() + x] = uint8_t(100 + rng() % 16);
  sel.CreateNewSelection(w, h);
  bool sawPartArea = false;
  for (const int t : {3, 6, 12}) {
    for (const bool aa : {false, true}) {
      const int sx = int(rng() % w), sy = int(rng() % h);
      sel.SetAntiAlias(aa);
      sel.AddMagicWnd(noisy, sx, sy, t, true, false);
      // Reference: the weight of each pixel from the written rule, then BFS.
      auto weight = [&](int x, int y) {
        const uint8_t* s = noisy.Pointer() + sy * noisy.Stride() + sx * 3;
        const uint8_t* p = noisy.Pointer() + y * noisy.Stride() + x * 3;
        // Starting both at 0 counts the seed's own level in. Three channels up by 10 give 10,
        // whereas one up by 8 and one down by 7 give 15.
        int lo = 0, hi = 0;
        for (int c = 0; c < 3; ++c) lo = std::min(lo, p[c] - s[c]), hi = std::max(hi, p[c] - s[c]);
        // Halves round to the even number: for t = 3 the limit is 4.5 -> 4, so no whole distance
        // is left for the soft edge. For t = 6 it is 9, and the distances 7 and 8 are soft.
        const int d = hi - lo, limit = int(std::nearbyint(1.5 * t));
        if (!aa) return d <= t ? 255 : 0;
        if (d >= limit) return 0;
        // For t = 6, distance 7 gives 768 - 3584 div 6 = 768 - 597 = 171 and distance 8 gives 768
        // - 682 = 86.
        return d <= t ? 255 : 768 - 512 * d / t;
      };
      std::vector<int> ref(size_t(w * h), 0);
      std::deque<std::pair<int, int>> queue{{sx, sy}};
      ref[size_t(sy * w + sx)] = 255;
      while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        const int nb[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (auto& n : nb) {
          if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h || ref[size_t(n[1] * w + n[0])]) continue;
          const int v = weight(n[0], n[1]);
          if (v == 0) continue;
          ref[size_t(n[1] * w + n[0])] = v;
          queue.push_back({n[0], n[1]});
        }
      }
      int selected = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          ASSERT_EQ(At(sel, x, y), ref[size_t(y * w + x)]) << "t " << t << " aa " << aa << " at " << x << "," << y;
          selected += ref[size_t(y * w + x)] != 0;
        }
      // Guards the test itself: a fill of one pixel or of the whole image would agree with the
      // reference without showing that the borders are right.
      sawPartArea |= selected > 1 && selected < w * h;
    }
  }
  EXPECT_TRUE(sawPartArea) << "the cases must reach beyond the seed and stop somewhere";
}

// ---- Other sources ----

class SelectionSourcesTest : public SelectionShapesTest {};

// Without a selection the bucket's area is taken as it is. With one, the smaller byte of the two
// wins: the soft 125 in column 3 survives under a full bucket pixel and is printed as '+', and row
// 1 goes because the bucket has nothing there. Neither case sends an event.
TEST_F(SelectionSourcesTest, PaintBucketRestrictsOrTakesTheArea) {
  CSelection bucket;
  ASSERT_TRUE(bucket.CreateNewSelection(12, 10));
  SetMask(bucket, {"..####"});
  sel.PaintBucketSelection(bucket);
  EXPECT_EQ(MaskRows(sel)[0], "..####......");
  EXPECT_FALSE(sel.UseDefaultSetting());

  SetMask(sel, {"#5#5.#", "######"});
  sel.PaintBucketSelection(bucket);
  EXPECT_EQ(MaskRows(sel)[0], "..#+.#......");
  EXPECT_EQ(MaskRows(sel)[1], "............");
  EXPECT_TRUE(log.events.empty());
}

TEST_F(SelectionSourcesTest, LoadingCombinesOrStretches) {
  CSelection other;
  ASSERT_TRUE(other.CreateNewSelection(12, 10));
  SetMask(other, {"..##", "..##"});
  // Starts as true, so the false checked below must have been written by the call.
  bool result = true;
  SetMask(sel, {"#...", "#..."});
  sel.LoadSeletionFromSelection(other, SelectionCombineMode::Add, result);
  EXPECT_FALSE(result);
  EXPECT_EQ(MaskRows(sel)[0], "#.##........");
  EXPECT_EQ(log.events, kOuterPair);

  sel.LoadSeletionFromSelection(other, SelectionCombineMode::Intersect, result);
  EXPECT_EQ(MaskRows(sel)[0], "..##........");

  // A mask of half the size is stretched over this one.
  CSelection half;
  ASSERT_TRUE(half.CreateNewSelection(6, 5));
  SetMask(half, {"###...", "###...", "###...", "###...", "###..."});
  // 6 x 5 onto 12 x 10 doubles each direction, so three selected columns become six.
  sel.LoadSeletionFromSelection(half, SelectionCombineMode::New, result);
  EXPECT_EQ(MaskRows(sel)[4], "######......");
}

// With no selection the bytes are all 255, and adding to them by maximum would give the whole
// image. The flag has to be checked first, and the loaded mask then replaces the bytes even in Add
// mode.
TEST_F(SelectionSourcesTest, LoadingIntoNoSelectionReplaces) {
  CSelection other;
  ASSERT_TRUE(other.CreateNewSelection(12, 10));
  SetMask(other, {".#"});
  ASSERT_TRUE(sel.UseDefaultSetting());
  std::fill_n(sel.Pointer(), sel.Stride() * 10, uint8_t(255));  // as the empty state leaves it
  bool result = true;
  sel.LoadSeletionFromSelection(other, SelectionCombineMode::Add, result);
  EXPECT_EQ(MaskRows(sel)[0], ".#..........");
  EXPECT_EQ(sel.GetSelectedPixelCount(), 1);
}

// The source was never given a mask, so there is nothing to copy. The byte set here must stay, but
// listeners still need the end of the change that was begun.
TEST_F(SelectionSourcesTest, LoadingFromNothingStillEndsTheChange) {
  CSelection none;
  bool result = true;
  At(sel, 0, 0) = 9;
  sel.LoadSeletionFromSelection(none, SelectionCombineMode::New, result);
  EXPECT_FALSE(result);
  EXPECT_EQ(At(sel, 0, 0), 9);
  EXPECT_EQ(log.events, kOuterPair);
}

TEST_F(SelectionSourcesTest, AlphaChannelClippedToTheImage) {
  CImage argb;
  ASSERT_TRUE(argb.CreateNewImage(5, 2, 32, 0));
  for (int x = 0; x < 5; ++x) argb.Pointer()[x * 4 + 3] = uint8_t(50 * x);
  // Nonzero bytes everywhere, so that any pixel the call fails to overwrite or clear outside the 5
  // x 2 image shows up.
  std::fill_n(sel.Pointer(), sel.Stride() * 10, uint8_t(1));
  sel.SetLeft(4);
  sel.GetSelectionFromAlphaChannel(argb);
  EXPECT_EQ(At(sel, 4, 0), 200);
  EXPECT_EQ(At(sel, 1, 0), 50);
  EXPECT_EQ(At(sel, 5, 0), 0) << "beyond the image's width";
  EXPECT_EQ(At(sel, 0, 2), 0) << "beyond its height";
  EXPECT_EQ(sel.Left(), 0);
  EXPECT_FALSE(sel.UseDefaultSetting());
  // Column 0 has alpha 0 and so does the second row, which leaves x 1 to 4 on row 0; right and
  // bottom are exclusive.
  EXPECT_EQ(sel.Region().Bounds(), (platform::Rect{1, 0, 5, 1}));
  EXPECT_EQ(log.events, (Events{{'C', false}}));

  log.events.clear();
  CImage rgb;
  ASSERT_TRUE(rgb.CreateNewImage(5, 2, 24, 0));
  // Without an alpha channel everything is selected. The events show it: the outer pair of a full
  // selection comes first, then the single closing event that the 32-bit case also sends.
  sel.GetSelectionFromAlphaChannel(rgb);
  EXPECT_TRUE(sel.IsAllPixelSelected());
  EXPECT_EQ(log.events, (Events{{'B', false}, {'C', false}, {'C', false}}));
}

}  // namespace
