// Curve on every pixel format, under a feathered selection, and the frame every
// adjustment shares: the refusal of an empty selection, the events, the thread count.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "adjust/tone_table.h"
#include "adjust_test_helpers.h"
#include "image/ops/thread_pool.h"

namespace {

using namespace adjust_test;

struct Tables {
  ToneTable R, G, B;
};
// Three clearly different tables, so that a mix-up of channels shows: 100 becomes 155 in red, 50
// in green and 135 in blue.
Tables Distinct() {
  Tables t;
  for (int i = 0; i < 256; ++i) {
    t.R[size_t(i)] = uint8_t(255 - i);
    t.G[size_t(i)] = uint8_t(i / 2);
    // Stays within 60..251, so the conversion to a byte does not wrap.
    t.B[size_t(i)] = uint8_t(i * 3 / 4 + 60);
  }
  return t;
}

// Wraps modulo 256; the factor 90 keeps the channels of one pixel apart.
uint8_t PixelByte(int32_t x, int32_t y, int32_t i) { return uint8_t(x * 37 + y * 11 + i * 90); }

TEST(Curve, ColourPixelsTakeTheirChannelsTableAndKeepAlpha) {
  const Tables t = Distinct();
  for (int32_t format : {PixelFormat24bppRGB, PixelFormat32bppARGB}) {
    CImage img;
    ASSERT_TRUE(Make(img, format, 9, 4, PixelByte));
    Selected sel(img);
    const Snapshot before = Take(img);
    ASSERT_TRUE(img.Curve(t.R, t.G, t.B));
    const int32_t bpp = format == PixelFormat24bppRGB ? 3 : 4;
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 9; ++x) {
        // Rows are addressed by Stride(), which can be larger than 9 * bpp because of padding.
        // Within a pixel the order is blue, green, red and then alpha.
        const size_t o = size_t(y) * size_t(img.Stride()) + size_t(x * bpp);
        EXPECT_EQ(img.Pointer()[o], t.B[before.Bytes[o]]);
        EXPECT_EQ(img.Pointer()[o + 1], t.G[before.Bytes[o + 1]]);
        EXPECT_EQ(img.Pointer()[o + 2], t.R[before.Bytes[o + 2]]);
        if (bpp == 4) {
          EXPECT_EQ(img.Pointer()[o + 3], before.Bytes[o + 3]) << "alpha";
        }
      }
  }
}

TEST(Curve, GreyBytesTakeTheGreenTableInBothWalks) {
  const Tables t = Distinct();
  // The first round leaves the selection in its default state, the second selects the same whole
  // area through the mask. Both must give the same grey bytes.
  for (bool selected : {false, true}) {
    CImage img;
    ASSERT_TRUE(Make(img, PixelFormat8bppGray, 7, 3, PixelByte));
    Selected sel(img);
    if (selected) sel.Select(img, 0, 0, 6, 2);
    const Snapshot before = Take(img);
    ASSERT_TRUE(img.Curve(t.R, t.G, t.B));
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 7; ++x) {
        const size_t o = size_t(y) * size_t(img.Stride()) + size_t(x);
        EXPECT_EQ(img.Pointer()[o], t.G[before.Bytes[o]]) << selected;
      }
  }
}

TEST(Curve, IndexedImagesChangeOnlyTheirPaletteEntries) {
  const Tables t = Distinct();
  for (int32_t format : {PixelFormat8bppIndexed, PixelFormat4bppIndexed}) {
    CImage img;
    ASSERT_TRUE(Make(img, format, 6, 3, PixelByte));
    img.SetPalette(TestPalette(16));
    Selected sel(img);
    sel.Select(img, 1, 1, 2, 1, 100);  // a partial selection changes nothing of that
    const Snapshot before = Take(img);
    ASSERT_TRUE(img.Curve(t.R, t.G, t.B));
    const Snapshot after = Take(img);
    EXPECT_EQ(after.Bytes, before.Bytes) << "pixel indices stay";
    // The 16 entries of the test palette go through the tables channel by channel and keep their
    // top byte. The entries from 16 on lie outside the palette's count and must stay, for 4-bit
    // and 8-bit pictures alike.
    for (size_t i = 0; i < 256; ++i) {
      const uint32_t e = before.Palette[i];
      const uint32_t expected = i < 16 ? (e & 0xFF000000u) | uint32_t(t.R[(e >> 16) & 255]) << 16 |
                                             uint32_t(t.G[(e >> 8) & 255]) << 8 | t.B[e & 255]
                                       : e;
      EXPECT_EQ(after.Palette[i], expected) << i;
    }
  }
}

TEST(Curve, OneBitImagesStayButTheStepIsAnnounced) {
  const Tables t = Distinct();
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat1bppIndexed, 20, 3, PixelByte));
  Selected sel(img);
  EventLog log;
  img.AddListener(&log);
  const Snapshot before = Take(img);
  EXPECT_TRUE(img.Curve(t.R, t.G, t.B));
  EXPECT_EQ(Take(img), before);
  // Start and end of the step are both reported although no pixel and no palette entry changes, so
  // listeners still see a complete pair.
  EXPECT_EQ(log.Script(), "+曲线 -曲线");
  // The log is declared after the image and so destroyed before it; it has to be removed while it
  // still exists.
  img.RemoveListener(&log);
}

TEST(Curve, FeatheredSelectionBlendsEachChannelByItsMaskByte) {
  const Tables t = Distinct();
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat32bppARGB, 8, 6, PixelByte));
  Selected sel(img);
  // Rows 0-1 fully selected, rows 2-3 at 128, row 4 at 1, row 5 not at all (but inside
  // the rectangle).
  sel.Select(img, 1, 0, 6, 1, 255);
  sel.Select(img, 1, 2, 6, 3, 128);
  // At mask 1 the division by 255 leaves nothing unless the table moves the byte by the full 255,
  // so this row checks the truncation of very small steps.
  sel.Select(img, 1, 4, 6, 4, 1);
  sel.Select(img, 1, 5, 6, 5, 0);
  const Snapshot before = Take(img);
  ASSERT_TRUE(img.Curve(t.R, t.G, t.B));
  // Repeats the mask rows selected above; the two must be changed together. Columns 0 and 7 lie
  // outside the rectangle and count as 0.
  const uint8_t mrow[6] = {255, 255, 128, 128, 1, 0};
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 8; ++x)
      for (int32_t c = 0; c < 4; ++c) {
        const size_t o = size_t(y) * size_t(img.Stride()) + size_t(x * 4 + c);
        const int32_t old = before.Bytes[o];
        const int32_t m = (x >= 1 && x <= 6) ? mrow[y] : 0;
        // Alpha ends up with the red table here, but the expected value ignores the table for byte
        // 3.
        const ToneTable& table = c == 0 ? t.B : c == 1 ? t.G : t.R;
        // old + m (new - old) / 255, the division truncating toward zero.
        const int32_t expected = c == 3 ? old : old + (m * (table[size_t(old)] - old)) / 255;
        EXPECT_EQ(int(img.Pointer()[o]), expected) << x << "," << y << " byte " << c;
      }
}

TEST(Curve, MaskHalfWayTruncatesBothWays) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 2, 1, [](int32_t x, int32_t, int32_t) { return uint8_t(x ? 200 : 100); }));
  Selected sel(img);
  sel.Select(img, 0, 0, 1, 0, 128);
  // Starts from the identity so that only the two levels in the picture move, one up and one down
  // by the same amount.
  ToneTable swap = IdentityTable();
  swap[100] = 200;
  swap[200] = 100;
  ASSERT_TRUE(img.Curve(swap, swap, swap));
  // The step is 100 * 128 / 255 = 50.2, cut to 50: 100 rises to 150 and 200 falls to 150. Rounding
  // down instead of toward zero would make the second one 149.
  EXPECT_EQ(img.Pointer()[0], 150);
  EXPECT_EQ(img.Pointer()[3], 150);
}

// Every adjustment of this family by name, for the checks they all share.
struct Adjustment {
  // Serves as the caption in the refusal message and as the name in the event log, so it must be
  // the exact text the adjustment uses.
  const char* Caption;
  std::function<bool(CImage&)> Run;
};
// Built once and shared by the three frame tests. An adjustment added here that works through
// Curve must also be listed in the composite set below, or its expected event script will be
// wrong.
const std::vector<Adjustment>& Adjustments() {
  static const std::vector<Adjustment> all = {
      {"曲线", [](CImage& i) { const Tables t = Distinct(); return i.Curve(t.R, t.G, t.B); }},
      {"自动色阶", [](CImage& i) { return i.AutoLevel(); }},
      {"自动对比度", [](CImage& i) { return i.AutoContrast(); }},
      {"自动颜色", [](CImage& i) { return i.AutoColor(); }},
      {"亮度对比度", [](CImage& i) { return i.AdjustBrightnessAndContrast(20, 40); }},
      {"曝光度", [](CImage& i) { return i.Exposure(30, -20); }},
      {"反相", [](CImage& i) { return i.Invert(); }},
      {"色调分离", [](CImage& i) { return i.Posterize(5); }},
      {"阈值", [](CImage& i) { return i.Threshold(100); }},
      {"去色", [](CImage& i) { return i.Desaturate(); }},
      {"色调均化", [](CImage& i) { return i.Equalize(true, true); }},
  };
  return all;
}

TEST(AdjustmentFrame, EmptySelectionIsRefusedWithTheCaptionAndNoEvent) {
  for (const Adjustment& a : Adjustments()) {
    CImage img;
    ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 5, 5, PixelByte));
    Selected sel(img);
    sel.Select(img, 0, 0, 2, 2);
    // The 3 by 3 mask still has selected bytes, but at column 40 it no longer meets the
    // 5-pixel-wide image. The image is then told to work out the affected area again, since the
    // selection was moved directly.
    sel.Sel.SetLeft(40);  // the selection lies beside the image
    img.UpdateSelectionDealRect();
    EventLog log;
    img.AddListener(&log);
    test::MessageBoxes().Clear();
    const Snapshot before = Take(img);
    EXPECT_FALSE(a.Run(img)) << a.Caption;
    // No start event may be sent for a refused command; otherwise a listener would wait for an end
    // that does not come.
    EXPECT_TRUE(log.Entries.empty()) << a.Caption;
    EXPECT_EQ(Take(img), before) << a.Caption;
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u) << a.Caption;
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt,
              std::string("不能完成\"\"") + a.Caption + "\"\"命令,因为所选区域是空的.");
    img.RemoveListener(&log);
  }
}

TEST(AdjustmentFrame, EachIsOneOuterStepAndKeepsTheInnerFlag) {
  // These six apply their result through Curve, so its two events appear inside their own step.
  // The others change the pixels without that inner call.
  const std::set<std::string> composite = {"自动色阶", "自动对比度", "自动颜色", "亮度对比度", "曝光度", "色调分离"};
  for (bool outerInner : {false, true}) {
    for (const Adjustment& a : Adjustments()) {
      CImage img;
      ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 5, 5, PixelByte));
      Selected sel(img);
      img.SetInnerCall(outerInner);
      EventLog log;
      img.AddListener(&log);
      EXPECT_TRUE(a.Run(img)) << a.Caption;
      // Parentheses mark events sent while the inner flag is set. Exposure called from outside
      // gives "+曝光度 (+曲线) (-曲线) -曝光度"; with the flag already set, its own two events are in
      // parentheses as well.
      std::string expected = outerInner ? std::string("(+") + a.Caption + ")" : std::string("+") + a.Caption;
      if (composite.count(a.Caption)) expected += " (+曲线) (-曲线)";
      expected += outerInner ? std::string(" (-") + a.Caption + ")" : std::string(" -") + a.Caption;
      EXPECT_EQ(log.Script(), expected);
      // Composite adjustments set the flag for their call of Curve and must put back the caller's
      // value, not simply clear it.
      EXPECT_EQ(img.InnerCall(), outerInner) << a.Caption;
      img.RemoveListener(&log);
    }
  }
}

TEST(AdjustmentFrame, OneThreadAndManyGiveTheSameBytes) {
  // Large enough for many bands, under a feathered selection with holes.
  const auto run = [](const Adjustment& a, int32_t threads) {
    ThreadPool::SetThreadCount(threads);
    CImage img;
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a lambda that returns a Snapshot.
    EXPECT_TRUE(Make(img, PixelFormat24bppRGB, 1300, 700, [](int32_t x, int32_t y, int32_t i) {
      return uint8_t((x * 7 + y * 3) ^ (i * 77 + (x * y >> 6)));
    }));
    CSelection sel;
    EXPECT_TRUE(sel.CreateNewSelection(1300, 700));
    // The mask rises diagonally from 0 to 255 and is then 0 for the sums 256 to 299, before it
    // repeats every 300. So every mask strength occurs, and each row crosses several unselected
    // gaps.
    for (int32_t y = 0; y < 700; ++y)
      for (int32_t x = 0; x < 1300; ++x) sel.Pointer()[y * sel.Stride() + x] = uint8_t((x + y) % 300 > 255 ? 0 : (x + y) % 300);
    sel.SetUseDefaultSetting(false);
    sel.UpdateSelectionRegion();
    img.SetSelection(&sel);
    EXPECT_TRUE(a.Run(img));
    Snapshot s = Take(img);
    // The selection is local and destroyed before the image, so it is detached once the snapshot
    // is taken.
    img.SetSelection(nullptr);
    return s;
  };
  for (const Adjustment& a : Adjustments()) EXPECT_TRUE(run(a, 1) == run(a, 5)) << a.Caption;
  // The thread count outlasts the test, so it is put back to 0. The checks above do not leave the
  // test early, so this line is reached after a mismatch too.
  ThreadPool::SetThreadCount(0);
}

}  // namespace
