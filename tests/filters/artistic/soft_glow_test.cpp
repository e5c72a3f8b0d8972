// Soft glow and soften portrait: one recorded step around their inner blur and
// brightness/contrast, and their pixels against the tent-blur reference of the same run
// followed by the screen and the warm hard light written out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "filters/tent_reference.h"

namespace {

using blurtest::Canvas;
using blurtest::Plane;

// The processed pixels p as the inner steps should leave them: the reference tent blur
// blended by the mask, then the brightness/contrast step over that.
std::vector<uint8_t> Processed(Canvas& c, int32_t radius, int32_t brightness, int32_t contrast,
                               const std::function<int32_t(int32_t, int32_t)>& mask) {
  const Plane old = blurtest::PlaneOf(c);
  blurtest::Result blur;
  std::vector<bool> first;
  // The inner pass runs first and its record in first is dropped; only the second pass's record
  // goes on, in blur.written. A negative radius counts as 0.
  blur.q = blurtest::TentPass(blurtest::TentPass(old, std::max(radius, 0), true, first), std::max(radius, 0), false,
                              blur.written);
  Canvas ref(old.w, old.h, old.bpp * 8);
  ref.Select(mask);
  std::copy_n(c.Img.Pointer(), c.Img.Stride() * old.h, ref.Img.Pointer());
  const std::vector<uint8_t> blurred = blurtest::Expected(ref, old, blur, true);
  std::copy(blurred.begin(), blurred.end(), ref.Img.Pointer());
  // This is the image's own adjustment, run with the mask selected on ref, so the tests check how
  // the filters chain it and not its arithmetic.
  ref.Img.AdjustBrightnessAndContrast(brightness, contrast);
  return ref.Bytes();
}

// Row 2 is wholly unselected. Elsewhere the weight climbs from 60 at (0, 0), through 166 at (5,
// 1), to the cap of 255 at (11, 0), so one picture meets no, partial and full selection.
int32_t Mask(int32_t x, int32_t y) { return y == 2 ? 0 : std::min(255, 60 + x * 19 + y * 11); }

// Integer division drops the fraction: 128 over 128 gives 256 - 64 = 192.
int32_t Screen(int32_t o, int32_t p) { return o + p - o * p / 255; }
// Here t is the old byte and l the layer, and l = 128 already takes the second branch. Each
// product is formed before its division: t = 230 with l = 184 gives 828 - 331 - 255 = 242.
int32_t HardLight(int32_t t, int32_t l) { return l < 128 ? 2 * t * l / 255 : 2 * (t + l) - 2 * t * l / 255 - 255; }

TEST(SoftGlow, ScreensTheBlurredAdjustedPictureOverTheOldOne) {
  const struct {
    int32_t Radius, Brightness, Contrast;
  } cases[] = {{0, 0, 0}, {2, 30, -40}, {5, -20, 60}, {40, 0, 100}};
  for (int32_t bits : {24, 32, 8})
    for (const auto& t : cases) {
      Canvas c(21, 11, bits);
      c.Noise(uint32_t(t.Radius + bits));
      c.Select(Mask);
      const std::vector<uint8_t> old = c.Bytes();
      // This must run before SoftGlow, since it reads the pixels that the filter is about to
      // change.
      const std::vector<uint8_t> p = Processed(c, t.Radius, t.Brightness, t.Contrast, Mask);
      int32_t r = t.Radius, b = t.Brightness, k = t.Contrast;
      EXPECT_TRUE(c.Img.SoftGlow(r, b, k));
      EXPECT_EQ(r, t.Radius);
      std::vector<uint8_t> want = old;
      for (int32_t y = 0; y < 11; ++y)
        for (int32_t x = 0; x < 21; ++x)
          for (int32_t ch = 0; ch < c.Bpp(); ++ch) {  // alpha too
            // Rows are addressed by stride and want starts as a copy of old, so row padding is
            // expected to stay as it was.
            const size_t at = size_t(y * c.Img.Stride() + x * c.Bpp() + ch);
            // The mask counts twice: p was already blended by it in the inner steps, and the
            // screen is blended by it again. With old 100, screen 200 and mask 60 the byte becomes
            // 100 + 6000 / 255 = 123.
            want[at] = uint8_t(old[at] + (Screen(old[at], p[at]) - old[at]) * Mask(x, y) / 255);
          }
      EXPECT_EQ(c.Bytes(), want) << bits << " r" << t.Radius;
    }
}

TEST(SoftenPortrait, LaysTheWarmBrightnessOverTheOldPictureByHardLight) {
  // Lighting l runs the contrast nearest(-l / 2), halves to even.
  const struct {
    // Contrast is the expected inner value, not an argument: Lighting 5 gives -2.5 and 3 gives
    // -1.5, both rounding to -2, while 1 gives -0.5 and so 0.
    int32_t Softness, Lighting, Contrast, Warmth;
  } cases[] = {{0, 0, 0, 0}, {1, 5, -2, 10}, {2, 3, -2, 20}, {1, 1, 0, 7}, {3, -3, 2, 0}, {0, -20, 10, 150}};
  for (int32_t bits : {24, 32})
    for (const auto& t : cases) {
      Canvas c(19, 12, bits);
      c.Noise(uint32_t(t.Softness * 3 + t.Lighting + bits));
      c.Select(Mask);
      const std::vector<uint8_t> old = c.Bytes();
      const std::vector<uint8_t> p = Processed(c, 3 * t.Softness, t.Lighting, t.Contrast, Mask);
      int32_t s = t.Softness, l = t.Lighting, w = t.Warmth;
      EXPECT_TRUE(c.Img.SoftenPortrait(s, l, w));
      EXPECT_EQ(s, t.Softness);
      std::vector<uint8_t> want = old;
      for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 19; ++x) {
          const size_t at = size_t(y * c.Img.Stride() + x * c.Bpp());
          const int32_t g = (p[at + 2] + 2 * p[at + 1] + p[at]) / 4;
          // Channel 0 is lowered and channel 2 raised by the same share. Warmth 150 makes channel
          // 0's factor -0.5, which the clamp below brings to 0.
          const double layer[3] = {g * (1 - t.Warmth / 100.0), double(g), g * (1 + t.Warmth / 100.0)};
          if (c.Bpp() == 4) want[at + 3] = p[at + 3];  // the blurred alpha stays
          for (int32_t ch = 0; ch < 3; ++ch) {
            const int32_t o = old[at + ch], L = int32_t(std::clamp(std::nearbyint(layer[ch]), 0.0, 255.0));
            // Hard light can darken, so the difference may be negative, and the division then
            // truncates toward zero: -300 / 255 is -1.
            want[at + ch] = uint8_t(o + (HardLight(o, L) - o) * Mask(x, y) / 255);
          }
        }
      EXPECT_EQ(c.Bytes(), want) << bits << " " << t.Softness << " " << t.Lighting << " " << t.Warmth;
    }
}

TEST(SoftGlowAndSoftenPortrait, PinnedFlatPictures) {
  Canvas grey(7, 5, 24);
  std::fill_n(grey.Img.Pointer(), grey.Img.Stride() * 5, uint8_t(128));
  int32_t r = 10, b = 0, k = 0;
  EXPECT_TRUE(grey.Img.SoftGlow(r, b, k));
  EXPECT_EQ(grey.At(3, 2)[0], 192);  // the screen of 128 with itself

  // Warmth 20 over brightness 230: layers 255 (276 clamped), 230 and 184.
  Canvas warm(5, 4, 32);
  std::fill_n(warm.Img.Pointer(), warm.Img.Stride() * 4, uint8_t(230));
  int32_t s = 0, l = 0, w = 20;
  EXPECT_TRUE(warm.Img.SoftenPortrait(s, l, w));
  EXPECT_EQ(warm.At(2, 1)[2], 255);
  EXPECT_EQ(warm.At(2, 1)[1], 251);
  EXPECT_EQ(warm.At(2, 1)[0], 242);
  EXPECT_EQ(warm.At(2, 1)[3], 230);

  // A grey picture is only blurred and adjusted.
  Canvas plain(13, 9, 8), steps(13, 9, 8);
  plain.Noise(4);
  steps.Noise(4);
  s = 1, l = 8, w = 20;
  EXPECT_TRUE(plain.Img.SoftenPortrait(s, l, w));
  // Softness 1 means radius 3 and lighting 8 means contrast -4; the warmth of 20 must leave no
  // trace.
  steps.Img.GaussianBlur(3);
  steps.Img.AdjustBrightnessAndContrast(8, -4);
  EXPECT_EQ(plain.Bytes(), steps.Bytes());
}

TEST(SoftGlowAndSoftenPortrait, RecordOneStepAndPutTheCallersInnerCallBack) {
  const struct {
    const char* Caption;
    std::function<bool(CImage&)> Run;
  } ops[] = {
      {"柔光", [](CImage& i) { int32_t r = 3, b = 5, c = 5; return i.SoftGlow(r, b, c); }},
      {"柔和处理", [](CImage& i) { int32_t s = 1, l = 5, w = 10; return i.SoftenPortrait(s, l, w); }},
  };
  for (const auto& op : ops)
    for (bool callerInner : {false, true}) {
      Canvas c(9, 6, 24);
      c.Noise(2);
      c.Img.SetInnerCall(callerInner);
      EXPECT_TRUE(op.Run(c.Img));
      // Trying both values shows that the flag is restored and not merely cleared.
      EXPECT_EQ(c.Img.InnerCall(), callerInner);
      // The blur, then the brightness/contrast step (with inner steps of its own), all
      // inside the outer events.
      const auto& log = c.Log.Entries;
      // Six events are the least: a start and an end for each of three steps. Stopping here keeps
      // the indexing below inside the log.
      ASSERT_GE(log.size(), 6u) << op.Caption;
      const size_t last = log.size() - 1;
      const std::pair<size_t, std::string> named[] = {{0, op.Caption},  {1, "高斯模糊"},       {2, "高斯模糊"},
                                                      {3, "亮度对比度"}, {last - 1, "亮度对比度"}, {last, op.Caption}};
      for (const auto& [i, name] : named) EXPECT_EQ(log[i].Name, name) << op.Caption << " event " << i;
      EXPECT_TRUE(log[0].Start && log[1].Start && !log[2].Start && log[3].Start);
      EXPECT_TRUE(!log[last - 1].Start && !log[last].Start);
      for (size_t i = 0; i <= last; ++i)
        EXPECT_EQ(log[i].Inner, i == 0 || i == last ? callerInner : true) << op.Caption << " event " << i;
      EXPECT_EQ(c.Log.Steps(), callerInner ? 0 : 1);
    }
}

}  // namespace
