/*
 * Checks what the blurs share around their own arithmetic: the guard for an empty selection, the
 * start and end events, the box they work in, the blend through the mask and the bordered source
 * copies. Most tests build a small Canvas, run a filter on its image and compare the bytes, and
 * some also compare the events logged or the message boxes shown. Several loop over one table of
 * blurs, so a rule is held for each of them. Average blur serves as the probe for blending,
 * because its result can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filters/filter_frame.h"
#include "image/ops/operation_frame.h"
#include "blur_fixture.h"

namespace {

using blurtest::Canvas;

// Caption is compared literally, both with the name in the logged events and inside the prompt for
// an empty selection, so it must be the exact text the filter uses.
struct Blur {
  const char* Caption;
  std::function<bool(CImage&)> Run;
  bool EmptyFormatResult;  // what a format without a path returns
};

const std::vector<Blur>& Blurs() {
  static const std::vector<Blur> blurs = {
      {"高斯模糊", [](CImage& i) { return i.GaussianBlur(3); }, false},
      {"方框模糊", [](CImage& i) { return i.BoxBlur(3); }, true},
      {"平均", [](CImage& i) { return i.AverageBlur(); }, true},
      {"远景模糊", [](CImage& i) { return i.FarBlur(3); }, true},
      {"失焦模糊", [](CImage& i) { return i.Unfocus(3); }, true},
      {"选择性模糊", [](CImage& i) { return i.SelectiveGaussianBlur(2, 60); }, true},
      {"表面模糊", [](CImage& i) { return i.SurfaceBlur(3, 30); }, true},
      {"径向模糊", [](CImage& i) { return i.RadialBlur(45, 20, 10, 3); }, true},
      {"缩放模糊", [](CImage& i) { return i.ZoomBlur(50, 50, 10, 3); }, true},
      {"运动模糊", [](CImage& i) { return i.MotionBlur(0, 10); }, true},
  };
  return blurs;
}

TEST(FilterFrame, EmptySelectionShowsThePromptAndRaisesNothing) {
  for (const Blur& b : Blurs()) {
    Canvas c(12, 9, 24);
    c.Noise(3);
    c.Select([](int32_t x, int32_t y) { return x < 3 && y < 3 ? 255 : 0; });
    c.Sel.SetLeft(40);  // the selection wholly off the image
    c.Img.SetSelection(&c.Sel);
    ASSERT_TRUE(c.Img.IsSelectionEmpty());
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_FALSE(b.Run(c.Img)) << b.Caption;
    EXPECT_TRUE(c.Log.Entries.empty()) << b.Caption;
    EXPECT_EQ(c.Bytes(), before) << b.Caption;
    // One box is expected on every pass, not a growing number, so the list of shown boxes has to
    // start empty for each blur.
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u) << b.Caption;
    const MessageBox::Request& box = test::MessageBoxes().Shown[0];
    // The doubled quotes are part of the expected text: for 平均 the prompt begins 不能完成""平均""命令.
    EXPECT_EQ(box.Prompt, std::string("不能完成\"\"") + b.Caption + "\"\"命令,因为所选区域是空的.");
    EXPECT_EQ(box.Style & 0xFF, 0);
    EXPECT_EQ(box.IconId, 0);
    EXPECT_TRUE(box.CheckText.empty());
  }
}

TEST(FilterFrame, FormatsWithoutAPathRaiseBothEventsAndChangeNothing) {
  for (int32_t bits : {16, 4, 1}) {
    for (const Blur& b : Blurs()) {
      Canvas c(11, 7, bits);
      // The fill goes by bytes and not by pixels, since at 4 bits and 1 bit a pixel is smaller
      // than a byte.
      for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < c.Img.Stride(); ++x) c.Img.Pointer()[y * c.Img.Stride() + x] = uint8_t(x * 31 + y * 7);
      const std::vector<uint8_t> before = c.Bytes();
      EXPECT_EQ(b.Run(c.Img), b.EmptyFormatResult) << b.Caption << " " << bits;
      EXPECT_EQ(c.Bytes(), before) << b.Caption << " " << bits;
      ASSERT_EQ(c.Log.Entries.size(), 2u) << b.Caption;
      EXPECT_TRUE(c.Log.Entries[0].Start);
      for (const auto& e : c.Log.Entries) {
        EXPECT_EQ(e.Name, b.Caption);
        EXPECT_EQ(e.Kind, 0);
        EXPECT_FALSE(e.Inner);
        EXPECT_EQ(e.Info, "");
      }
    }
  }
}

// The mask blend, seen through the average blur (every selected pixel counts fully in
// the mean, the mask only weighs the write): old, mean, m -> expected.
TEST(FilterFrame, MaskBlendTruncatesTowardZero) {
  struct Case {
    std::vector<uint8_t> Pixels;  // first pixel carries m, the others 255
    uint8_t M;
    uint8_t Expected;
  };
  // The write is old + (mean - old) * m / 255 in whole numbers. For the first case -100 * 128 /
  // 255 is -50.2, cut to -50, which gives 150; rounding down would give 149.
  const Case cases[] = {
      {{200, 0}, 128, 150},         // mean 100
      {{100, 250, 250}, 128, 150},  // mean 200
      {{10, 8}, 254, 10},           // mean 9: -254 / 255 truncates to 0
  };
  for (const Case& k : cases) {
    const int32_t n = int32_t(k.Pixels.size());
    // The spare pixel at each end stays outside the mask and so must not enter the mean.
    Canvas c(n + 2, 1, 8);
    for (int32_t i = 0; i < n; ++i) *c.At(i + 1, 0) = k.Pixels[size_t(i)];
    c.Select([&](int32_t x, int32_t) { return x == 1 ? k.M : x > 1 && x <= n ? 255 : 0; });
    EXPECT_TRUE(c.Img.AverageBlur());
    EXPECT_EQ(*c.At(1, 0), k.Expected) << int(k.Pixels[0]);
  }
}

TEST(FilterFrame, DefaultStateGivesEveryPixelTheResult) {
  Canvas c(5, 4, 24);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) c.At(x, y)[0] = c.At(x, y)[1] = c.At(x, y)[2] = uint8_t(x + 5 * y);
  EXPECT_TRUE(c.Img.AverageBlur());
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(c.At(x, y)[1], 10) << x << "," << y;  // mean 9.5 -> 10
}

TEST(FilterFrame, MaskIsAddressedAgainstTheSelectionOffset) {
  // A 2 x 2 mask placed at (3, 1) of the image.
  Canvas c(8, 5, 8);
  // Every pixel gets a value of its own, so a mask applied at the wrong place changes the mean or
  // the wrong pixels.
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 8; ++x) *c.At(x, y) = uint8_t(10 * x + y);
  CSelection small;
  ASSERT_TRUE(small.CreateNewSelection(2, 2));
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 2; ++x) small.Pointer()[y * small.Stride() + x] = 255;
  small.SetUseDefaultSetting(false);
  small.UpdateSelectionRegion();
  small.SetLeft(3);
  small.SetTop(1);
  c.Img.SetSelection(&small);
  EXPECT_TRUE(c.Img.AverageBlur());
  // (30 + 31 + 40 + 41) / 4 = 35.5 -> 36 on the four pixels, nothing else moves.
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      // The pixels under the mask hold 31, 32, 41 and 42, a mean of 36.5 that is stored as 36.
      // Together with 9.5 giving 10 in the test above, halves go to the even number.
      const bool inside = x >= 3 && x <= 4 && y >= 1 && y <= 2;
      EXPECT_EQ(*c.At(x, y), inside ? 36 : 10 * x + y) << x << "," << y;
    }
  // small is declared after c and destroyed before it, so the canvas gets its own selection back
  // while both are alive.
  c.Img.SetSelection(&c.Sel);
}

TEST(FilterFrame, WorkBoxLeavesPixelsBetweenSeparateAreas) {
  for (const Blur& b : Blurs()) {
    Canvas c(20, 6, 24);
    c.Noise(11);
    c.Select([](int32_t x, int32_t) { return x <= 4 || x >= 15 ? 255 : 0; });
    // With a single rectangle there would be no gap between areas, and the test would prove
    // nothing about columns 5 to 14.
    ASSERT_GE(c.Img.DealRects().size(), 2u);
    const std::vector<uint8_t> before = c.Bytes();
    b.Run(c.Img);
    const std::vector<uint8_t> after = c.Bytes();
    // Keeps a blur that does nothing from passing merely because the gap is unchanged.
    bool changedInside = false;
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 20; ++x)
        for (int32_t k = 0; k < 3; ++k) {
          const size_t i = size_t(y * c.Img.Stride() + x * 3 + k);
          if (x > 4 && x < 15) EXPECT_EQ(after[i], before[i]) << b.Caption << " " << x << "," << y;
          else changedInside |= after[i] != before[i];
        }
    EXPECT_TRUE(changedInside) << b.Caption;
  }
}

TEST(FilterFrame, WorkBoxStartsFromTheFirstRectangle) {
  // Wider than any fixed starting bound: the box must still begin at the selection.
  Canvas c(100010, 2, 8);
  c.Select([](int32_t x, int32_t y) { return x >= 100002 && x <= 100005 && y == 1 ? 255 : 0; });
  // The box's right and bottom are the last selected pixels, not one past them: columns 100002 to
  // 100005 and row 1 alone.
  const platform::Rect box = WorkBoxOf(c.Img);
  EXPECT_EQ(box, (platform::Rect{100002, 1, 100005, 1}));
}

TEST(FilterFrame, CompositeRecordsOneStep) {
  Canvas c(9, 9, 24);
  c.Noise(5);
  EXPECT_TRUE(RunFilter(c.Img, "柔光", [&] {
    // The scope ends with the lambda, so the calls inside are marked as inner and the flag is off
    // again by the final check.
    InnerCallScope inner(c.Img);
    c.Img.GaussianBlur(2);
    c.Img.BoxBlur(1);
    return true;
  }));
  // A start and an end for the composite and for each of the two inner blurs make six entries, yet
  // only one step.
  ASSERT_EQ(c.Log.Entries.size(), 6u);
  EXPECT_EQ(c.Log.Entries.front().Name, "柔光");
  EXPECT_FALSE(c.Log.Entries.front().Inner);
  EXPECT_TRUE(c.Log.Entries[1].Inner);
  EXPECT_EQ(c.Log.Entries[1].Name, "高斯模糊");
  EXPECT_EQ(c.Log.Steps(), 1);
  EXPECT_FALSE(c.Img.InnerCall());
}

}  // namespace

namespace {

TEST(FilterFrame, MaskBlendOfRealResultsRoundsHalvesToEven) {
  struct Case {
    int32_t Old;
    double R;
    int32_t M, Want;
  };
  // For 100, 150.5 and mask 128 the blend is 100 + 50.5 * 128 / 255 = 125.35, hence 125. Results
  // outside 0 to 255 are clamped, and mask 0 keeps the old value.
  for (const Case& k : std::vector<Case>{{0, 150.5, 255, 150},
                                          {0, 151.5, 255, 152},
                                          {100, 150.5, 128, 125},
                                          {200, 100.0, 128, 150},
                                          {100, 300.0, 255, 255},
                                          {100, -4.0, 255, 0},
                                          {77, 3.0, 0, 77}})
    EXPECT_EQ(MaskBlendReal(k.Old, k.R, k.M), k.Want) << k.Old << " " << k.R << " " << k.M;
}

TEST(FilterFrame, BorderedCopiesOfASmallImage) {
  for (int32_t bits : {24, 32, 8}) {
    blurtest::Canvas c(3, 2, bits);
    const int32_t bpp = c.Bpp();
    // The values run from 1 to 64 and are never 0, so a pixel cannot be mistaken for the zero
    // border.
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 3; ++x)
        for (int32_t k = 0; k < bpp; ++k) c.At(x, y)[k] = uint8_t(1 + y * 40 + x * 10 + k);
    for (int32_t k : {1, 2}) {
      const SourceCopy rep = SourceCopy::Replicated(c.Img, k);
      const SourceCopy zero = SourceCopy::ZeroBorder(c.Img, k);
      // The border adds k pixels on both sides of a row and k rows above and below. With a 12-byte
      // stride at 32 bits and k = 2, a row takes 28 bytes and the 6 rows 168.
      EXPECT_EQ(rep.Stride, c.Img.Stride() + 2 * k * bpp);
      EXPECT_EQ(rep.Bytes.size(), size_t(rep.Stride * (2 + 2 * k)));
      for (int32_t y = -k; y < 2 + k; ++y)
        for (int32_t x = -k; x < 3 + k; ++x) {
          const bool inside = x >= 0 && x < 3 && y >= 0 && y < 2;
          // Outside the image the nearest edge pixel is expected: (-2, 3) takes its value from (0,
          // 1).
          const uint8_t* edge = c.At(std::clamp(x, 0, 2), std::clamp(y, 0, 1));
          for (int32_t b = 0; b < bpp; ++b) {
            EXPECT_EQ(rep.At(x, y)[b], edge[b]) << bits << " k" << k << " " << x << "," << y;
            EXPECT_EQ(zero.At(x, y)[b], inside ? edge[b] : 0) << bits << " k" << k << " " << x << "," << y;
          }
        }
      // The row padding of a bordered copy is zero too, never left unset.
      for (int32_t y = -k; y < 2 + k; ++y)
        for (int64_t i = int64_t(3 + k) * bpp; i < zero.Stride; ++i)
          EXPECT_EQ(zero.At(-k, y)[i], 0) << bits << " k" << k << " row " << y << " byte " << i;
    }
    const SourceCopy plain = SourceCopy::Plain(c.Img);
    EXPECT_EQ(std::vector<uint8_t>(plain.Bytes.data(), plain.Bytes.data() + plain.Bytes.size()), c.Bytes());
  }
}

TEST(FilterFrame, ClampsAreWrittenBackOnlyPastTheGuard) {
  blurtest::Canvas c(6, 5, 24);
  c.Select([](int32_t, int32_t) { return 0; });
  // All three start out of range and are passed by reference, so the caller can see whether the
  // clamp has run. Under the empty selection they must come back as they were.
  int32_t amount = 0, radius = 300, threshold = -5;
  EXPECT_FALSE(c.Img.UnsharpMask(amount, radius, threshold));
  EXPECT_EQ(amount, 0);
  EXPECT_EQ(radius, 300);
  EXPECT_EQ(threshold, -5);
  EXPECT_TRUE(c.Log.Entries.empty());
  c.Select([](int32_t, int32_t) { return 255; });
  EXPECT_TRUE(c.Img.UnsharpMask(amount, radius, threshold));
  EXPECT_EQ(amount, 1);
  EXPECT_EQ(radius, 250);
  EXPECT_EQ(threshold, 0);
  // HighPass writes its radius back in the same way, with 0 raised to 1 and 1000 lowered to 250.
  int32_t r = 0;
  EXPECT_TRUE(c.Img.HighPass(r));
  EXPECT_EQ(r, 1);
  r = 1000;
  EXPECT_TRUE(c.Img.HighPass(r));
  EXPECT_EQ(r, 250);
}

}  // namespace
