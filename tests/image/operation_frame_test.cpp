/*
 * Checks how a pixel operation works through a selection: which rectangles an image derives from a
 * mask, how results are blended by mask weight, and which events and message boxes come out. The
 * fixture ties a black 30 x 20 image of 24 bits to a selection of the same size and a listening
 * event log. SelectRect writes mask bytes, updates the selection's region and then attaches it to
 * the image. Invert stands in for a real operation: it runs inside the frame, walks the selected
 * rows and blends its result back. The log then shows how many undoable steps a caller would see.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/ops/operation_frame.h"
#include "support/recording_message_box.h"

namespace {

using platform::Rect;

// Keeps the events in arrival order, since the tests assert on positions as well as on counts. A
// start event carries no info, so its entry stores an empty string.
struct EventLog : IImageEvents {
  struct Entry { bool start; bool inner; std::string name; int32_t kind; std::string info; };
  std::vector<Entry> entries;
  void ProgressStart(bool inner, const std::string& name, int32_t kind) override {
    entries.push_back({true, inner, name, kind, ""});
  }
  void ProgressEnd(bool inner, const std::string& name, int32_t kind, const std::string& info) override {
    entries.push_back({false, inner, name, kind, info});
  }
  // Steps a document view would record: end events of outer operations.
  int Steps() const {
    int n = 0;
    // The bool adds 0 or 1, and an entry counts when it is an end and not inner. Two inner
    // operations inside an outer one log three ends but give 1.
    for (const Entry& e : entries) n += !e.start && !e.inner;
    return n;
  }
};

// Inverts the colour bytes of every selected pixel, the way a pixel operation uses
// the frame.
bool Invert(CImage& img, const std::string& caption = "反相") {
  return RunOperation(img, caption, ChangeKind::Pixels, [&](OperationScope&) {
    const int bpp = img.Stride() / std::max(img.Width(), 1) >= 4 ? 4 : 3;
    // Declared outside the row callback so that its storage is reused from row to row.
    std::vector<uint8_t> result;
    ForEachSelectedRow(img, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      uint8_t* row = img.Pointer() + y * img.Stride() + x0 * bpp;
      // x1 is the last selected column, not one past it: columns 10 to 19 make 10 pixels. Row,
      // result and mask are all indexed from x0.
      const int32_t n = x1 - x0 + 1;
      result.assign(row, row + n * bpp);
      for (auto& v : result) v = uint8_t(255 - v);
      // The loop above also inverted the fourth byte of 32-bit pixels. The final 3 limits the
      // blend to the colour bytes, so that inverted alpha never reaches the image.
      BlendRowByMask(row, result.data(), mask, n, bpp, 3);
    });
    return true;
  });
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder is shared between tests, so boxes left by an earlier one would spoil the
    // counts.
    test::MessageBoxes().Clear();
    ASSERT_TRUE(img.CreateNewImage(30, 20, 24, 0));
    ASSERT_TRUE(sel.CreateNewSelection(30, 20));
    img.AddListener(&log);
  }
  // Both ends of the rectangle are inclusive. Earlier mask bytes are not cleared, so several calls
  // add up to one shape; a value below 255 gives a partly selected area.
  void SelectRect(int32_t l, int32_t t, int32_t r, int32_t b, uint8_t value = 255) {
    for (int32_t y = t; y <= b; ++y)
      std::memset(sel.Pointer() + y * sel.Stride() + l, value, size_t(r - l + 1));
    // In its default state a selection stands for the whole image, so the flag must be cleared for
    // the mask bytes to decide.
    sel.SetUseDefaultSetting(false);
    sel.UpdateSelectionRegion();
    // Attached last, so the image takes its rectangles from the finished region.
    img.SetSelection(&sel);
  }
  CImage img;
  CSelection sel;
  EventLog log;
};

TEST(BlendByMask, TruncatesTowardZero) {
  struct Case { int old, nu, m, expected; };
  // The rule is old + (new - old) * m / 255 in integers. From 200 to 100 at 128 that is -12800 /
  // 255 = -50, giving 150; rounding down would give -51 and 149.
  const Case cases[] = {{100, 200, 128, 150}, {200, 100, 128, 150}, {0, 254, 1, 0},
                        {10, 20, 255, 20}, {10, 20, 0, 10}, {255, 0, 254, 1}, {0, 255, 127, 127}};
  for (const Case& c : cases) EXPECT_EQ(BlendByMask(c.old, c.nu, c.m), c.expected) << c.old << " " << c.nu << " " << c.m;
}

TEST_F(FrameTest, DefaultStateIsOneWholeImageRectangle) {
  img.SetSelection(&sel);
  ASSERT_EQ(img.DealRects().size(), 1u);
  EXPECT_EQ(img.DealRects()[0], (Rect{0, 0, 29, 19}));
  // Also for an image with its own offset: the rectangle stays in image coordinates.
  CImagePtr shifted = img.CloneImage();
  shifted->SetLeft(40);
  shifted->SetTop(-3);
  shifted->SetSelection(&sel);
  EXPECT_EQ(shifted->DealRects()[0], (Rect{0, 0, 29, 19}));
  EXPECT_TRUE(Invert(*shifted));
}

TEST_F(FrameTest, RectangleSelectionGivesItsRectangle) {
  SelectRect(10, 10, 19, 19 - 2);
  ASSERT_EQ(img.DealRects().size(), 1u);
  EXPECT_EQ(img.DealRects()[0], (Rect{10, 10, 19, 17}));
  // Starting at -1 shows that both outputs are written. The edges are inclusive, so rows 10 to 17
  // make a height of 8.
  int32_t w = -1, h = -1;
  img.GetSelectionRange(w, h);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 8);
}

TEST_F(FrameTest, OffsetMaskIsClippedToTheImage) {
  SelectRect(0, 0, 9, 19);
  // Mask columns 0 to 9 now lie on image columns -5 to 4, and clipping leaves 0 to 4.
  sel.SetLeft(-5);
  img.UpdateSelectionDealRect();
  ASSERT_EQ(img.DealRects().size(), 1u);
  EXPECT_EQ(img.DealRects()[0].Left, 0);
  EXPECT_EQ(img.DealRects()[0].Right, 4);

  // The blend reads the moved mask: image column 2 is mask column 7.
  img.Pointer()[2 * 3] = 10;
  ASSERT_TRUE(Invert(img));
  EXPECT_EQ(img.Pointer()[2 * 3], 245);
  EXPECT_EQ(img.Pointer()[5 * 3], 0) << "outside the selection nothing changes";
}

TEST_F(FrameTest, BandsComeInCanonicalOrder) {
  // An L shape: rows 2-3 wide, rows 4-5 narrow.
  SelectRect(2, 2, 9, 3);
  SelectRect(2, 4, 4, 5);
  // Neighbouring rows with the same extent form one rectangle, and the rectangles run from top to
  // bottom.
  const std::vector<Rect> expected = {{2, 2, 9, 3}, {2, 4, 4, 5}};
  EXPECT_EQ(img.DealRects(), expected);
}

TEST_F(FrameTest, MaskWhollyOffTheImageRefusesWithoutEvents) {
  SelectRect(0, 0, 9, 9);
  // The ten selected columns move to 30 to 39, just past the last image column, 29.
  sel.SetLeft(30);
  img.UpdateSelectionDealRect();
  EXPECT_TRUE(img.IsSelectionEmpty());
  EXPECT_FALSE(Invert(img, "高斯模糊"));
  // The refusal comes before the start event, so a listener has no step to record.
  EXPECT_TRUE(log.entries.empty());
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  const MessageBox::Request& box = test::MessageBoxes().Shown[0];
  EXPECT_EQ(box.Prompt, "不能完成\"\"高斯模糊\"\"命令,因为所选区域是空的.");
  EXPECT_EQ(box.Title, "Dravn TessaLine 2.3");
  EXPECT_EQ(box.Style & 0xFF, 0);
  EXPECT_EQ(box.IconId, 0);
  EXPECT_TRUE(box.CheckText.empty());
  // With nothing selected the outputs must keep the values they came in with.
  int32_t w = 77, h = 88;
  img.GetSelectionRange(w, h);
  EXPECT_EQ(w, 77);
  EXPECT_EQ(h, 88);
  EXPECT_EQ(img.GetSelectionImage(), nullptr);
}

TEST_F(FrameTest, PartialMaskBlendsAndSparesAlpha) {
  CImage argb;
  ASSERT_TRUE(argb.CreateNewImage(30, 20, 32, 0));
  std::memset(argb.Pointer(), 100, size_t(argb.Stride()) * 20);
  SelectRect(0, 0, 0, 0, 128);
  argb.SetSelection(&sel);
  ASSERT_TRUE(Invert(argb));
  // 55 * 128 / 255 truncates to 27, so the byte becomes 127. The next pixel has mask 0 and stays
  // at 100.
  EXPECT_EQ(argb.Pointer()[0], 100 + (155 - 100) * 128 / 255);
  EXPECT_EQ(argb.Pointer()[3], 100) << "alpha untouched";
  EXPECT_EQ(argb.Pointer()[4], 100);
}

TEST_F(FrameTest, ReMadeSmallerMaskIsNeverReadPastItsEnd) {
  SelectRect(0, 0, 29, 19);
  // The mask is re-made smaller while the image still holds the old rectangles.
  ASSERT_TRUE(sel.CreateNewSelection(4, 4));
  sel.SetUseDefaultSetting(false);
  std::memset(sel.Pointer(), 255, size_t(sel.Stride()) * 4);
  // The image still walks its old 30 x 20 rectangle over a 4 x 4 mask. Column 0 has a mask byte
  // and turns from 0 to 255; column 10 has none and must stay 0.
  ASSERT_TRUE(Invert(img));
  EXPECT_EQ(img.Pointer()[0], 255);
  EXPECT_EQ(img.Pointer()[10 * 3], 0) << "bytes outside the mask count as unselected";
}

TEST_F(FrameTest, CompositeOperationIsOneStep) {
  img.SetSelection(&sel);
  const bool ok = RunOperation(img, "组合", ChangeKind::Pixels, [&](OperationScope& scope) {
    // Marks the operations below as inner until the callback returns. It is gone before the outer
    // end event, which therefore counts as the one step.
    InnerCallScope inner(img);
    Invert(img);
    Invert(img);
    scope.SetInfo("2");
    return true;
  });
  EXPECT_TRUE(ok);
  EXPECT_FALSE(img.InnerCall());
  // The order is outer start, two inner pairs of start and end, then outer end.
  ASSERT_EQ(log.entries.size(), 6u);
  EXPECT_EQ(log.Steps(), 1);
  EXPECT_TRUE(log.entries[0].start);
  EXPECT_FALSE(log.entries[0].inner);
  EXPECT_TRUE(log.entries[1].inner);
  EXPECT_EQ(log.entries[5].name, "组合");
  EXPECT_EQ(log.entries[5].info, "2");
}

TEST_F(FrameTest, EarlyExitStillEnds) {
  img.SetSelection(&sel);
  // The callback's false becomes the result, but the end event must still be sent, or a listener
  // would be left with an open start.
  EXPECT_FALSE(RunOperation(img, "提前", ChangeKind::Pixels, [](OperationScope&) { return false; }));
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_FALSE(log.entries[1].start);
}

TEST_F(FrameTest, VirtualExecuteCommitsPixelsAndPaletteAsOneStep) {
  img.SetSelection(&sel);
  CImagePtr result = img.CloneImage();
  std::memset(result->Pointer(), 7, size_t(result->Stride()) * 20);
  img.VirtualExecute(*result, "GuassBlur");
  EXPECT_EQ(img.Pointer()[100], 7);
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0].kind, ChangeKind::Commit);
  EXPECT_EQ(log.entries[1].name, "GuassBlur");

  CImage other;
  ASSERT_TRUE(other.CreateNewImage(3, 3, 24, 0xFFFFFF));
  img.VirtualExecute(other, "x");  // a mismatched result is not copied
  EXPECT_EQ(img.Pointer()[100], 7);
  // The rejected result still brings a start and an end, so the log grows from 2 to 4.
  EXPECT_EQ(log.entries.size(), 4u);
}

TEST_F(FrameTest, SelectionImageCarriesTheMask) {
  CImage argb;
  ASSERT_TRUE(argb.CreateNewImage(30, 20, 32, 0));
  uint8_t* p = argb.Pointer() + 5 * argb.Stride() + 5 * 4;
  p[0] = 1; p[1] = 2; p[2] = 3; p[3] = 128;
  p[4 + 3] = 128;
  SelectRect(5, 5, 5, 5, 255);
  SelectRect(6, 5, 6, 5, 128);
  argb.SetSelection(&sel);
  // The cut is cropped to the selected 2 x 1 area, and its alpha is the source alpha scaled by the
  // mask: 128 * 255 / 255 = 128, and 128 * 128 / 255 = 64.
  CImagePtr cut = argb.GetSelectionImage();
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->Width(), 2);
  EXPECT_EQ(cut->Height(), 1);
  EXPECT_EQ(cut->Pointer()[0], 1);
  EXPECT_EQ(cut->Pointer()[2], 3);
  EXPECT_EQ(cut->Pointer()[3], 128);
  EXPECT_EQ(cut->Pointer()[7], 64);

  img.Pointer()[5 * img.Stride() + 5 * 3] = 9;
  img.SetSelection(&sel);
  CImagePtr rgb = img.GetSelectionImage();
  // A 24-bit source has no alpha, so the cut becomes 32-bit and takes the mask values themselves:
  // 255 and 128.
  EXPECT_EQ(rgb->PixelFormat(), PixelFormat32bppARGB);
  EXPECT_EQ(rgb->Pointer()[0], 9);
  EXPECT_EQ(rgb->Pointer()[3], 255);
  EXPECT_EQ(rgb->Pointer()[7], 128);
}

TEST_F(FrameTest, SelectionImageOfIndexedImageCopiesIndices) {
  CImage idx;
  ASSERT_TRUE(idx.CreateNewImage(30, 20, 4, 0));
  ColorPalette pal;
  pal.Count = 16;
  for (int i = 0; i < 16; ++i) pal.Entries[i] = 0xFF000000u | uint32_t(i * 16);
  idx.SetPalette(pal);
  idx.Pointer()[2 * idx.Stride() + 1] = 0x5A;  // pixels (2,2)=5 and (3,2)=10
  // The selection starts at an odd column, so index 10 must move from the low half of its source
  // byte to the high half of the first byte of the cut.
  SelectRect(3, 2, 4, 3);
  idx.SetSelection(&sel);
  CImagePtr cut = idx.GetSelectionImage();
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->PixelFormat(), PixelFormat4bppIndexed);
  EXPECT_EQ(cut->Pointer()[0] >> 4, 10);
  EXPECT_EQ(cut->Palette().Entries[10], pal.Entries[10]);
}

}  // namespace

namespace {
TEST(BlendByMask, FastFormAgreesEverywhere) {
  int mismatches = 0;
  for (int o = 0; o < 256; ++o)
    for (int n = 0; n < 256; ++n)
      for (int m = 0; m < 256; ++m)
        mismatches += BlendByMaskFast(uint8_t(o), uint8_t(n), uint8_t(m)) != BlendByMask(o, n, m);
  // Counting the mismatches over all 16,777,216 combinations reports one failure at most instead
  // of one per combination.
  EXPECT_EQ(mismatches, 0);
}
}  // namespace

namespace {
TEST(BlendRowByMask, EveryLayoutMatchesThePerPixelRule) {
  // Covers unselected, partial and full weights, with two equal neighbours.
  const uint8_t mask[6] = {0, 128, 128, 255, 7, 200};
  for (auto [bpp, channels] : {std::pair{1, 1}, {3, 3}, {4, 3}, {4, 4}, {2, 2}}) {
    std::vector<uint8_t> dst(size_t(6 * bpp)), result(size_t(6 * bpp));
    for (size_t i = 0; i < dst.size(); ++i) {
      dst[i] = uint8_t(i * 37 + 11);
      result[i] = uint8_t(i * 91 + 3);
    }
    // Starts as a copy of the target, so bytes beyond the blended channels, such as the fourth in
    // the 4/3 layout, are expected to stay as they were.
    std::vector<uint8_t> expected = dst;
    for (int p = 0; p < 6; ++p)
      for (int c = 0; c < channels; ++c)
        expected[size_t(p * bpp + c)] = BlendByMask(dst[size_t(p * bpp + c)], result[size_t(p * bpp + c)], mask[p]);
    BlendRowByMask(dst.data(), result.data(), mask, 6, bpp, channels);
    EXPECT_EQ(dst, expected) << bpp << "/" << channels;
  }
}
}  // namespace
