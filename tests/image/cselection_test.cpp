/*
 * Tests a selection mask of one byte per pixel, from creation through queries, regions, moves and
 * cloning to disposal. A new mask is in a default state in which the mask bytes are not consulted,
 * so most tests first leave that state and then write bytes straight into the mask. Offsets move
 * the mask against the image without touching its bytes until they are baked in. Warnings go to a
 * shared message box recorder, and changes of state reach listeners unless events are restrained.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "support/recording_message_box.h"

namespace {

using platform::Rect;

// Records both notifications in one list, 'B' for before and 'C' for changed, so a test can check
// their order as well as their number.
struct SelectionLog : ISelectionEvents {
  std::vector<std::pair<char, bool>> events;
  void BeforeSelectionChanged(bool inner) override { events.push_back({'B', inner}); }
  void SelectionChanged(bool inner) override { events.push_back({'C', inner}); }
};

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder is shared between tests, so boxes left by an earlier one would upset the
    // counts.
    test::MessageBoxes().Clear();
    ASSERT_TRUE(sel.CreateNewSelection(10, 6));
  }
  // Coordinates are those of the mask, without the Left and Top offset, and are not range checked.
  // Writing a byte does not take the selection out of its default state.
  void Set(int32_t x, int32_t y, uint8_t v) { sel.Pointer()[y * sel.Stride() + x] = v; }
  uint8_t At(int32_t x, int32_t y) const { return sel.Pointer()[y * sel.Stride() + x]; }
  // Leaves the default state silently: events are held back around the change and let through
  // again afterwards. The mask bytes stay clear, so the selection is in use but empty until a test
  // sets some.
  void Selected() {
    sel.SetRestrainEvent(true);
    sel.SetUseDefaultSetting(false);
    sel.SetRestrainEvent(false);
  }
  CSelection sel;
};

TEST_F(SelectionTest, NewMaskIsEmptyDefaultState) {
  EXPECT_TRUE(sel.UseDefaultSetting());
  // Rows are padded to a multiple of four bytes, so 10 pixels take 12. Row addresses must use the
  // stride and not the width.
  EXPECT_EQ(sel.Stride(), 12);
  EXPECT_TRUE(sel.AntiAlias());
  EXPECT_TRUE(sel.Visible());
  EXPECT_EQ(sel.Graphics()->PixelOffset(), 4);
  EXPECT_EQ(sel.Image()->Palette().Entries[9], 0xFF090909u);
  EXPECT_EQ(sel.DeselectBrush(), 0xFF000000u);
  EXPECT_EQ(sel.SelectBrush(), 0xFFFFFFFFu);
  // 70000 x 70000 is 4.9 billion bytes, beyond a 32-bit size.
  EXPECT_FALSE(sel.CreateNewSelection(70000, 70000));
  EXPECT_EQ(sel.Width(), 10) << "a refused size keeps the old mask";
  // A mask made ahead is taken only when there is one, of mask bytes.
  EXPECT_FALSE(sel.CreateNewSelection(std::unique_ptr<platform::DibSection>()));
  // A 24-bit section is refused, as the mask needs one byte per pixel, and the old mask stays in
  // place.
  EXPECT_FALSE(sel.CreateNewSelection(platform::DibSection::Create(4, 4, 24)));
  EXPECT_EQ(sel.Width(), 10);
  ASSERT_TRUE(sel.CreateNewSelection(CSelection::MakeClearMask(7, 5)));
  EXPECT_EQ(sel.Width(), 7);
  EXPECT_EQ(sel.Height(), 5);
  EXPECT_EQ(sel.Hdc()->Section(), sel.Section());
}

// Masks of megabytes are cleared in slices on the pool, and their memory may be a block
// another mask left full: every byte starts clear, odd sizes and the last slice too.
TEST_F(SelectionTest, LargeNewMasksStartClearOnEveryThreadCount) {
  for (int32_t threads : {1, 0}) {
    ThreadPool::SetThreadCount(threads);
    for (auto [w, h] : {std::pair{2001, 999}, std::pair{1500, 1500}}) {
      {
        // The inner scope frees the filled mask before the next one is made, so its memory may be
        // handed out again while still full of 255.
        CSelection full;
        ASSERT_TRUE(full.CreateNewSelection(w, h));
        std::memset(full.Pointer(), 255, size_t(full.Stride()) * size_t(h));
      }
      CSelection fresh;
      ASSERT_TRUE(fresh.CreateNewSelection(w, h));
      const uint8_t* p = fresh.Pointer();
      // Padding is counted too: 2001 pixels need 2004 bytes a row, and times 999 rows that is
      // 2,001,996 bytes.
      const size_t bytes = size_t(fresh.Stride()) * size_t(h);
      EXPECT_EQ(std::count(p, p + bytes, uint8_t(0)), int64_t(bytes)) << w << " x " << h << ", threads " << threads;
    }
  }
  // The thread count is a setting of the whole pool, so it is put back for the tests that follow.
  ThreadPool::SetThreadCount(0);
}

// With no mask in use, bounds and pixel count describe the whole image, while questions about an
// actual selection answer false. Here the bound's right and bottom are the width and height.
TEST_F(SelectionTest, DefaultStateQueries) {
  int32_t l, t, r, b;
  sel.GetSelectionBound(l, t, r, b, 0);
  EXPECT_EQ((Rect{l, t, r, b}), (Rect{0, 0, 10, 6}));
  EXPECT_EQ(sel.GetSelectedPixelCount(), 60);
  EXPECT_FALSE(sel.IsSelectionValidToCanvas());
  EXPECT_TRUE(sel.IsAllPixelSelected());
  EXPECT_FALSE(sel.IsPtInSelection(1, 1, 0));
  EXPECT_EQ(sel.SelectionToRegion(0).Rects(), (std::vector<Rect>{{0, 0, 9, 5}}));
}

TEST_F(SelectionTest, MaskQueries) {
  Selected();
  for (int y = 0; y < 6; ++y) Set(0, y, 255);
  EXPECT_FALSE(sel.IsAllPixelSelected());
  Set(4, 2, 128);
  Set(7, 4, 1);
  // Six bytes in column 0 plus two single ones make 8. Any value above 0 counts in full, even the
  // 1 at (7, 4).
  EXPECT_EQ(sel.GetSelectedPixelCount(), 8);
  int32_t l, t, r, b;
  // Thresholds are strict, so the 128 at (4, 2) fails against 128 and column 0 alone remains. In
  // this state right and bottom are the last selected column and row, unlike the width and height
  // reported by default.
  sel.GetSelectionBound(l, t, r, b, 128);
  EXPECT_EQ((Rect{l, t, r, b}), (Rect{0, 0, 0, 5}));
  sel.GetSelectionBound(l, t, r, b, 0);
  EXPECT_EQ((Rect{l, t, r, b}), (Rect{0, 0, 7, 5}));
  // No byte exceeds 255, so the result is an inverted rectangle: left and top stay at the width
  // and height, right and bottom at -1. Callers must test for this before taking a size from it.
  sel.GetSelectionBound(l, t, r, b, 255);
  EXPECT_EQ((Rect{l, t, r, b}), (Rect{10, 6, -1, -1}));
  EXPECT_TRUE(sel.IsPtInSelection(4, 2, 127));
  EXPECT_FALSE(sel.IsPtInSelection(4, 2, 128));
  sel.SetLeft(3);
  // Image column 7 less the offset 3 is mask column 4, which holds 128.
  EXPECT_TRUE(sel.IsPtInSelection(7, 2, 127));
  EXPECT_FALSE(sel.IsPtInSelection(100, 2, 0));
  EXPECT_TRUE(sel.IsSelectionValidToCanvas());
  sel.SetLeft(10);
  EXPECT_FALSE(sel.IsSelectionValidToCanvas());
  sel.SetLeft(8);  // only mask columns 0-1 stay on the image
  EXPECT_TRUE(sel.IsSelectionValidToCanvas());
  // With column 0 cleared, the remaining bytes in columns 4 and 7 sit at image columns 12 and 15,
  // outside the 10 wide image, so the selection is no longer valid.
  for (int y = 0; y < 6; ++y) Set(0, y, 0);
  EXPECT_FALSE(sel.IsSelectionValidToCanvas());
}

TEST_F(SelectionTest, RegionFollowsThreshold) {
  Selected();
  Set(1, 0, 128);
  Set(2, 0, 128);
  Set(5, 3, 1);
  for (int y = 0; y < 6; ++y) Set(9, y, 200);
  EXPECT_EQ(sel.SelectionToRegion(128).Rects(), (std::vector<Rect>{{9, 0, 10, 6}}));
  // The rectangles come in horizontal bands, with right and bottom exclusive. Rows sharing the
  // same spans join, as rows 1-2 and 4-5 do, while the lone pixel in row 3 cuts column 9 into
  // separate pieces.
  EXPECT_EQ(sel.SelectionToRegion(0).Rects(),
            (std::vector<Rect>{{1, 0, 3, 1}, {9, 0, 10, 1}, {9, 1, 10, 3}, {5, 3, 6, 4}, {9, 3, 10, 4}, {9, 4, 10, 6}}));
  sel.UpdateSelectionRegion();
  // The left edge 1 comes from bytes of 128, so the stored region uses a threshold below 128.
  EXPECT_EQ(sel.Region().Bounds(), (Rect{1, 0, 10, 6}));
}

TEST_F(SelectionTest, RegionOfATallMaskSpansBatches) {
  CSelection tall;
  ASSERT_TRUE(tall.CreateNewSelection(3, 100));
  tall.SetRestrainEvent(true);
  tall.SetUseDefaultSetting(false);
  for (int y = 0; y < 100; ++y) tall.Pointer()[y * tall.Stride() + 1] = 255;
  // The column must come back as one rectangle, so bands that meet at a batch border have to be
  // joined.
  EXPECT_EQ(tall.SelectionToRegion(0).Rects(), (std::vector<Rect>{{1, 0, 2, 100}}));
}

// Runs of every length on a mask wider than a word and taller than a band, against
// the region of the same runs found byte by byte, at one thread and at several.
TEST_F(SelectionTest, RegionOfRandomRunsMatchesAByteScan) {
  CSelection mask;
  ASSERT_TRUE(mask.CreateNewSelection(203, 300));
  mask.SetRestrainEvent(true);
  mask.SetUseDefaultSetting(false);
  uint32_t seed = 7;
  // The generator wraps at 32 bits by design of unsigned arithmetic. Its upper half is used
  // because the low bits of such a generator repeat quickly.
  auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 16; };
  for (int y = 0; y < 300; ++y) {
    uint8_t* row = mask.Pointer() + y * mask.Stride();
    for (int x = 0; x < 203;) {
      const int len = 1 + int(next() % (y < 150 ? 20 : 90));
      // The fixed values sit on both sides of the thresholds tested below: 0 and 1, 127 and 128,
      // and 255 above 254.
      const uint8_t values[] = {0, 0, 255, 1, 128, 127, uint8_t(next())};
      const uint8_t v = values[next() % 7];
      for (int i = 0; i < len && x < 203; ++i, ++x) row[x] = v;
    }
  }
  for (int32_t threshold : {0, 127, 254}) {
    std::vector<Rect> runs;
    for (int y = 0; y < 300; ++y) {
      const uint8_t* row = mask.Pointer() + y * mask.Stride();
      for (int x = 0; x < 203; ++x)
        if (row[x] > threshold) runs.push_back({x, y, x + 1, y + 1});
    }
    // One rectangle per selected pixel is slow but simple, and FromRects joins them into the form
    // that the comparison needs.
    const platform::Region expected = platform::Region::FromRects(runs);
    for (int32_t threads : {1, 4}) {
      ThreadPool::SetThreadCount(threads);
      EXPECT_TRUE(mask.SelectionToRegion(threshold) == expected) << threshold << " at " << threads;
    }
  }
  ThreadPool::SetThreadCount(0);
}

TEST_F(SelectionTest, CheckSelectionWarnings) {
  Selected();
  // 126 still brings up the warning and 127 below does not. It is a notice only, as the selection
  // stays in use.
  Set(3, 3, 126);
  sel.CheckSeletion(false);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "警告，任何像素都不大于50%选择，选区边缘将不可见。");
  EXPECT_EQ(test::MessageBoxes().Shown[0].Style & 0xF0, 16);
  EXPECT_FALSE(sel.UseDefaultSetting());

  Set(3, 3, 127);
  sel.CheckSeletion(true);
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 1u);

  Set(3, 3, 0);
  sel.SetLeft(2);
  // An empty mask returns the selection to its default state: hidden, offset cleared and the mask
  // filled with 255.
  sel.CheckSeletion(true);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 2u);
  EXPECT_EQ(test::MessageBoxes().Shown[1].Prompt, "警告，未选择任何像素。");
  EXPECT_TRUE(sel.UseDefaultSetting());
  EXPECT_FALSE(sel.Visible());
  EXPECT_EQ(sel.Left(), 0);
  EXPECT_EQ(At(9, 5), 255);

  Selected();
  std::memset(sel.Pointer(), 0, size_t(sel.Stride()) * 6);
  sel.CheckSeletion(false);
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 2u) << "an empty mask is only reported when asked";
  // The argument controls the message alone. The fall back to the default state happens either
  // way.
  EXPECT_TRUE(sel.UseDefaultSetting());
}

TEST_F(SelectionTest, ResetPositionBakesTheOffset) {
  Selected();
  for (int x = 0; x < 10; ++x) Set(x, 2, uint8_t(10 + x));
  sel.SetLeft(3);
  // Mask column x takes the old column x - 3, so column 9 gets old column 6 with value 16. Columns
  // 0 to 2 have no source and become 0, and old columns 7 to 9 are lost.
  sel.ResetSelectionPosoition();
  EXPECT_EQ(sel.Left(), 0);
  EXPECT_EQ(At(3, 2), 10);
  EXPECT_EQ(At(9, 2), 16) << "the last column gets old column Width - 4";
  EXPECT_EQ(At(0, 2), 0);
  EXPECT_EQ(At(2, 2), 0);

  sel.SetTop(-1);
  sel.SetLeft(-2);
  // The row now holds 10 to 16 in columns 3 to 9. Moving by (-2, -1) puts it in row 1, columns 1
  // to 7, and column 8 would need old column 10, which does not exist.
  sel.ResetSelectionPosoition();
  EXPECT_EQ(At(1, 1), 10);
  EXPECT_EQ(At(7, 1), 16);
  EXPECT_EQ(At(8, 1), 0);
  EXPECT_EQ(At(3, 5), 0) << "the bottom row leaves the moved block";
}

TEST_F(SelectionTest, ClampMaskEdges) {
  Set(0, 0, 252);
  Set(1, 0, 4);
  Set(2, 0, 5);
  // Values close to either end snap to 0 or 255, which removes faint remains: 4 goes to 0, while 5
  // is kept.
  sel.ClampMaskEdges();
  EXPECT_EQ(At(0, 0), 255);
  EXPECT_EQ(At(1, 0), 0);
  EXPECT_EQ(At(2, 0), 5);
}

TEST_F(SelectionTest, UseDefaultSettingRaisesEventsUnlessRestrained) {
  SelectionLog log;
  sel.AddListener(&log);
  sel.SetUseDefaultSetting(false);
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[0], (std::pair<char, bool>{'B', false}));
  EXPECT_EQ(log.events[1].first, 'C');
  sel.SetRestrainEvent(true);
  sel.SetUseDefaultSetting(true);
  EXPECT_EQ(log.events.size(), 2u);
  // The log is local and the selection belongs to the fixture, which outlives it, so the listener
  // has to be taken off first.
  sel.RemoveListener(&log);
}

TEST_F(SelectionTest, CloneAndCloneTo) {
  Selected();
  Set(2, 2, 99);
  sel.SetLeft(4);
  sel.SetFeatherRadius(7);
  sel.SetVisible(false);
  CSelectionPtr clone = sel.CloneSelection();
  EXPECT_EQ(clone->Pointer()[2 * clone->Stride() + 2], 99);
  EXPECT_EQ(clone->Left(), 4);
  EXPECT_FALSE(clone->UseDefaultSetting());
  EXPECT_FALSE(clone->Visible());
  // The clone starts with a feather radius of 0 and does not take over the 7, unlike offset,
  // visibility and mask.
  EXPECT_EQ(clone->FeatherRadius(), 0);

  CSelection target;
  ASSERT_TRUE(target.CreateNewSelection(10, 6));
  SelectionLog log;
  target.AddListener(&log);
  target.Pointer()[0] = 77;
  CSelection none;
  ASSERT_TRUE(none.CreateNewSelection(10, 6));
  none.CloneToSelection(target);
  EXPECT_EQ(target.Pointer()[0], 77) << "a default-state source leaves the mask alone";
  // Copying into an existing selection raises no events on the target, and its restrain flag must
  // be off again afterwards.
  sel.CloneToSelection(target);
  EXPECT_EQ(target.Pointer()[2 * target.Stride() + 2], 99);
  EXPECT_EQ(target.Left(), 4);
  EXPECT_FALSE(target.UseDefaultSetting());
  EXPECT_TRUE(log.events.empty());
  EXPECT_FALSE(target.RestrainEvent());
}

TEST_F(SelectionTest, AntiAliasSetsSmoothing) {
  // The setting reaches the mask's existing Graphics object at once, without a new mask.
  sel.SetAntiAlias(false);
  EXPECT_EQ(sel.Graphics()->Smoothing(), 3);
  sel.SetAntiAlias(true);
  EXPECT_EQ(sel.Graphics()->Smoothing(), 4);
}

TEST_F(SelectionTest, DisposeReturnsToNoMask) {
  Selected();
  sel.SetLeft(5);
  sel.DisposeResource();
  // A second call on an already released selection must do no harm.
  sel.DisposeResource();
  EXPECT_EQ(sel.Width(), 0);
  EXPECT_EQ(sel.Left(), 0);
  EXPECT_TRUE(sel.UseDefaultSetting());
  EXPECT_EQ(sel.Pointer(), nullptr);
}

}  // namespace
