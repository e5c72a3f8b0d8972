#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "filters/frame_checks.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "support/address_limit.h"
#include "platform/rnd.h"
#include "filters/stylize_fixture.h"

namespace {

using blurtest::FilterRun;
using stylizetest::Before;
using stylizetest::Canvas;

const COLORREF kBack = platform::Rgb(200, 30, 90), kFore = platform::Rgb(10, 220, 140);

// ---- Checkerboard ----

TEST(Checkerboard, SharpSquaresAndTheirTurn) {
  struct Case {
    int32_t Angle, X, Y;
    bool Fore;
  };
  // 10 x 10 squares at 0 degrees. Squares 4 wide and 10 high turned by 90 degrees become
  // 10 wide and 4 high; the eight-digit pi leaves the turned board a pixel off the axes
  // (column 0 is a cell of its own).
  const Case cases[] = {{0, 0, 0, true},    {0, 9, 9, true},   {0, 10, 0, false}, {0, 19, 9, false},
                        {0, 10, 10, true},  {0, 0, 10, false}, {90, 0, 0, true},  {90, 1, 0, false},
                        {90, 10, 0, false}, {90, 11, 0, true}, {90, 1, 3, false}, {90, 1, 4, true},
                        {90, 1, 7, true},   {90, 1, 8, false}};
  for (int32_t bits : stylizetest::kBits)
    for (const Case& k : cases) {
      Canvas c(24, 24, bits);
      EXPECT_TRUE(k.Angle == 0 ? c.Img.Checkerboard(10, 10, 0, 0, kBack, kFore)
                               : c.Img.Checkerboard(4, 10, 0, 90, kBack, kFore));
      const uint8_t* p = c.At(k.X, k.Y);
      // Grey pictures take the blue bytes of the two colours.
      const int32_t want[3] = {k.Fore ? 140 : 90, k.Fore ? 220 : 30, k.Fore ? 10 : 200};
      for (int32_t ch = 0; ch < (bits == 8 ? 1 : 3); ++ch)
        EXPECT_EQ(p[ch], want[ch]) << bits << " bits, " << k.Angle << " degrees at " << k.X << "," << k.Y;
    }
}

TEST(Checkerboard, SoftEdgesAgainstTheirFormula) {
  // A numpy rendering of the board, 23 x 17, squares 6 x 4 at 30 degrees, soft edges 25 %.
  const std::vector<uint8_t> want = stylizetest::ReadFixture("texture/checker", 23 * 17 * 3);
  for (int32_t bits : {24, 32}) {
    Canvas c(23, 17, bits);
    c.Noise(1);
    const Before old(c);
    EXPECT_TRUE(c.Img.Checkerboard(6, 4, 25, 30, kBack, kFore));
    stylizetest::ExpectResult(
        c, old, 3, [&](int32_t x, int32_t y, int32_t k) { return want[size_t((y * 23 + x) * 3 + k)]; },
        [](int32_t, int32_t) { return 255; }, "checkerboard " + std::to_string(bits));
  }
  // Fuzziness 50: an odd square is pure background only at its centre.
  Canvas c(20, 10, 24);
  c.Img.Checkerboard(10, 10, 50, 0, platform::Rgb(255, 255, 255), 0);
  EXPECT_EQ(c.At(15, 5)[0], 255);
  EXPECT_LT(c.At(14, 5)[0], 255);
  EXPECT_EQ(c.At(10, 5)[0], 0);
}

TEST(Checkerboard, FrameChecks) {
  const FilterRun run = [](CImage& i) { return i.Checkerboard(7, 5, 20, 33, kBack, kFore); };
  blurtest::ExpectRefusal("棋盘", run);
  blurtest::ExpectOtherFormatsUntouched("棋盘", run, true);
  blurtest::ExpectSameBytesOnAnyThreadCount("棋盘", run, false);
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(
      {run, [](CImage& i) { return i.Checkerboard(0, -9, 500, -720, kBack, kFore); }});
}

// ---- Brushed metal ----

TEST(BrushedMetal, WithoutNoiseTheSheenIsSmearedAroundTheRow) {
  // Amount 0 draws no noise at all: every row is the colour plus the sheen, box-averaged
  // with wrap-around (radius 13 on a width of 9 wraps more than once).
  const COLORREF colour = platform::Rgb(120, 40, 250);
  const int32_t bgr[3] = {250, 40, 120};
  for (int32_t bits : stylizetest::kBits)
    for (int32_t radius : {0, 2, 13})
      for (int32_t shine : {0, 100, 200}) {
        Canvas c(9, 3, bits);
        c.Noise(2);
        c.Select(stylizetest::SoftMask);
        const Before old(c);
        EXPECT_TRUE(c.Img.BrushedMetal(colour, radius, 0, shine, false));
        auto value = [&](int32_t x, int32_t k) {
          const int32_t base = bits == 8 ? (bgr[0] + 2 * bgr[1] + bgr[2]) / 4 : bgr[k];
          const int32_t s = int32_t(std::nearbyint(shine / 100.0 * 255 * std::sin(double(x) / 9 * 3.1415926)));
          return std::clamp(base + s, 0, 255);
        };
        stylizetest::ExpectResult(
            c, old, bits == 8 ? 1 : 3,
            [&](int32_t x, int32_t, int32_t k) {
              int32_t sum = 0;
              for (int32_t i = x - radius; i <= x + radius; ++i) sum += value(((i % 9) + 9) % 9, k);
              return sum / (2 * radius + 1);
            },
            stylizetest::SoftMask, "brushed " + std::to_string(bits) + " " + std::to_string(radius));
      }
  // Shine 200 saturates the middle whatever the colour.
  Canvas c(101, 2, 24);
  c.Img.BrushedMetal(0, 0, 0, 200, false);
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(c.At(50, 1)[k], 255);
}

TEST(BrushedMetal, NoiseIsCentredOnTheColour) {
  for (bool mono : {false, true}) {
    platform::Rnd::Seed(5);
    Canvas c(400, 60, 32);
    c.Noise(4);
    const Before old(c);
    c.Img.BrushedMetal(platform::Rgb(128, 100, 160), 0, 10, 0, mono);
    double sum[3] = {0, 0, 0};
    bool sameOffsets = true;
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 400; ++x) {
        const uint8_t* p = c.At(x, y);
        for (int32_t k = 0; k < 3; ++k) sum[k] += p[k];
        sameOffsets = sameOffsets && p[0] - 160 == p[1] - 100 && p[1] - 100 == p[2] - 128;
        ASSERT_EQ(p[3], old.At(x, y, 3));
      }
    const double mean[3] = {160, 100, 128};
    for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(sum[k] / (400 * 60), mean[k], 1.5) << mono;
    // One noise value for the three channels when monochrome (nothing clamps at these levels).
    EXPECT_EQ(sameOffsets, mono);
  }
}

TEST(BrushedMetal, FrameChecks) {
  const FilterRun run = [](CImage& i) { return i.BrushedMetal(platform::Rgb(90, 90, 120), 40, 30, 100, false); };
  blurtest::ExpectRefusal("磨光金属", [](CImage& i) { return i.BrushedMetal(0, 40, 30, 100, true); });
  blurtest::ExpectOtherFormatsUntouched("纹理金属", run, true);
  blurtest::ExpectSameBytesOnAnyThreadCount("brushed metal", [run](CImage& i) {
    platform::Rnd::Seed(17);
    return run(i);
  }, false);
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(
      {run, [](CImage& i) { return i.BrushedMetal(-1, -5, -30, 9000, true); },
       [](CImage& i) { return i.BrushedMetal(kFore, 100000, 400, 0, false); }});
}

// ---- Texturize ----

// A w x h texture of `bits` filled by fill(x, y, channel).
template <class Fill>
CImagePtr MakeTexture(int32_t w, int32_t h, int32_t bits, Fill&& fill) {
  CImagePtr t = CImage::New();
  EXPECT_TRUE(t->CreateNewImage(w, h, bits, 0));
  const int32_t bpp = bits / 8;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t k = 0; k < bpp; ++k) t->Pointer()[y * t->Stride() + x * bpp + k] = uint8_t(k == 3 ? 255 : fill(x, y, k));
  return t;
}

TEST(AddTexture, UniformTexturesDarkenSlightly) {
  // Relief 127 everywhere: o x 127 / 128 - 1; inverted (128) nothing changes. Every
  // format, size and zoom of a uniform texture gives that relief.
  struct Case {
    int32_t W, H, Bits, Zoom;
  };
  for (const Case& t : {Case{1, 1, 24, 100}, Case{6, 4, 8, 50}, Case{5, 5, 32, 200}, Case{300, 200, 24, 100},
                        Case{3, 2, 24, 0}})
    for (bool invert : {false, true}) {
      const CImagePtr texture = MakeTexture(t.W, t.H, t.Bits, [](int32_t, int32_t, int32_t) { return 90; });
      Canvas c(3, 2, 32);
      const uint8_t o[3] = {255, 128, 0};
      for (int32_t x = 0; x < 3; ++x)
        for (int32_t k = 0; k < 4; ++k) c.At(x, 0)[k] = c.At(x, 1)[k] = k == 3 ? 77 : o[x];
      EXPECT_TRUE(c.Img.AddTexture(*texture, t.Zoom, 50, 2, invert));
      const uint8_t want[3] = {uint8_t(invert ? 255 : 252), uint8_t(invert ? 128 : 126), 0};
      for (int32_t x = 0; x < 3; ++x) {
        for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(c.At(x, 1)[k], want[x]) << t.W << "x" << t.H << " " << t.Bits;
        EXPECT_EQ(c.At(x, 1)[3], 77);
      }
      ASSERT_EQ(c.Log.Entries.size(), 2u);
      EXPECT_EQ(c.Log.Entries[0].Name, "纹理化");
    }
}

TEST(AddTexture, ReliefLevels) {
  // Rows of a 1 x 4 texture tiled down the picture, direction "下": relief at row 1 is
  // (row 2 - row 0) x level / 100 + 127.
  struct Case {
    uint8_t Low, High;
    int32_t Level, Old, Want;
  };
  for (const Case& k : {Case{0, 255, 100, 100, 255},   // relief 255: 100 x 255 / 128 + 127 = 326
                        Case{10, 11, 100, 100, 100},   // relief 128 keeps the pixel
                        Case{10, 11, 50, 100, 98},     // 1 x 50 / 100 truncates: relief 127
                        Case{255, 0, 100, 200, 0}}) {  // relief 0 is black
    const CImagePtr texture =
        MakeTexture(1, 4, 24, [&](int32_t, int32_t y, int32_t) { return y < 2 ? k.Low : k.High; });
    Canvas c(2, 8, 24);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 2; ++x) std::fill_n(c.At(x, y), 3, uint8_t(k.Old));
    c.Img.AddTexture(*texture, 100, k.Level, 0, false);
    EXPECT_EQ(c.At(1, 1)[0], k.Want) << int(k.Low) << " " << int(k.High) << " " << k.Level;
  }
}

TEST(AddTexture, DirectionsAgainstTheirFormula) {
  // numpy: the 7 x 5 fixture texture tiled 1:1 over a 19 x 13 picture, level 73.
  const std::vector<uint8_t> texture = stylizetest::ReadFixture("texture/texture", 7 * 5 * 3);
  const std::vector<uint8_t> picture = stylizetest::ReadFixture("texture/picture", 19 * 13 * 3);
  const CImagePtr t = MakeTexture(7, 5, 24, [&](int32_t x, int32_t y, int32_t k) { return texture[size_t((y * 7 + x) * 3 + k)]; });
  struct Case {
    int32_t Direction;
    bool Invert;
    std::string Fixture;
  };
  std::vector<Case> cases;
  for (int32_t d = 0; d < 8; ++d) cases.push_back({d, false, "texture/relief_" + std::to_string(d)});
  cases.push_back({3, true, "texture/relief_inv_3"});
  for (const Case& k : cases) {
    const std::vector<uint8_t> want = stylizetest::ReadFixture(k.Fixture, 19 * 13 * 3);
    // Alone, and placed at (100, 50) of a larger picture under a selection of its size:
    // the texture starts at the selection's corner. In the larger picture the tiles go on
    // past the selection, so its last column and row see other neighbours.
    for (bool placed : {false, true}) {
      const int32_t x0 = placed ? 100 : 0, y0 = placed ? 50 : 0;
      Canvas c(placed ? 130 : 19, placed ? 70 : 13, 24);
      c.Noise(9);
      for (int32_t y = 0; y < 13; ++y)
        for (int32_t x = 0; x < 19; ++x) std::copy_n(&picture[size_t((y * 19 + x) * 3)], 3, c.At(x0 + x, y0 + y));
      if (placed)
        c.Select([&](int32_t x, int32_t y) { return x >= x0 && y >= y0 && x < x0 + 19 && y < y0 + 13 ? 255 : 0; });
      const Before old(c);
      EXPECT_TRUE(c.Img.AddTexture(*t, 100, 73, k.Direction, k.Invert));
      int faults = 0;
      for (int32_t y = 0; y < old.H; ++y)
        for (int32_t x = 0; x < old.W; ++x)
          for (int32_t ch = 0; ch < 3; ++ch) {
            const int32_t lx = x - x0, ly = y - y0;
            const bool inside = lx >= 0 && ly >= 0 && lx < 19 && ly < 13;
            if (inside && placed && (lx == 18 || ly == 12)) continue;
            const int32_t w = inside ? want[size_t((ly * 19 + lx) * 3 + ch)] : old.At(x, y, ch);
            if (c.At(x, y)[ch] != w && ++faults <= 5)
              ADD_FAILURE() << k.Fixture << (placed ? " placed" : "") << " at " << x << "," << y << ": "
                            << int(c.At(x, y)[ch]) << " != " << w;
          }
    }
  }
}

TEST(AddTexture, GreyPicturesTakeTheReliefsLuminance) {
  // Direction "右": the relief of blue, green and red differ; grey takes (r + 2 g + b) / 4.
  const CImagePtr t = MakeTexture(2, 1, 24, [](int32_t x, int32_t, int32_t k) { return x == 0 ? 0 : 20 * (k + 1); });
  Canvas c(4, 1, 8);
  std::fill_n(c.At(0, 0), 4, uint8_t(100));
  c.Img.AddTexture(*t, 100, 100, 6, false);
  // At x = 0: P = x 1 (20, 40, 60), Q = the repeated edge x 0 (0): reliefs 147, 167 and
  // 187, grey (187 + 2 x 167 + 147) / 4 = 167.
  EXPECT_EQ(c.At(0, 0)[0], 100 * 167 / 128 + 167 - 128);
}

// A 2000 x 1500 picture at half zoom needs a 4000 x 3000 canvas; 1 MB is to spare.
TEST(AddTexture, RefusesWhenItsPlanesDoNotFit) {
  if (!test::AddressLimitAvailable()) GTEST_SKIP() << "no address limit under the sanitizers";
  const CImagePtr t = MakeTexture(4, 4, 24, [](int32_t x, int32_t y, int32_t) { return (x + y) * 30; });
  Canvas c(2000, 1500, 24);
  c.Noise(1);
  const std::vector<uint8_t> before = c.Bytes();
  ASSERT_TRUE(test::WithAddressLimit(1 << 20, [&] { EXPECT_FALSE(c.Img.AddTexture(*t, 50, 50, 0, false)); }));
  EXPECT_EQ(c.Bytes(), before);
  EXPECT_TRUE(c.Log.Entries.empty());
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"纹理化\"\"命令,因为内存不足.");
  // An empty texture picture prints nothing: false, without a word or an event.
  test::MessageBoxes().Clear();
  EXPECT_FALSE(c.Img.AddTexture(CImage(), 100, 50, 0, false));
  EXPECT_EQ(c.Bytes(), before);
  EXPECT_TRUE(c.Log.Entries.empty());
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

TEST(AddTexture, FrameChecks) {
  const CImagePtr t = MakeTexture(5, 3, 24, [](int32_t x, int32_t y, int32_t k) { return x * 40 + y * 25 + k * 9; });
  const FilterRun run = [&](CImage& i) { return i.AddTexture(*t, 150, 60, 5, false); };
  blurtest::ExpectOtherFormatsUntouched("纹理化", run, true);
  blurtest::ExpectSameBytesOnAnyThreadCount("纹理化", run, false);
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(
      {run, [&](CImage& i) { return i.AddTexture(*t, 50, -300, 11, true); }});
  // No guard: an empty selection runs, announces itself and changes nothing.
  Canvas c(12, 9, 24);
  c.Noise(3);
  c.Select([](int32_t, int32_t) { return 0; });
  const std::vector<uint8_t> before = c.Bytes();
  EXPECT_TRUE(run(c.Img));
  EXPECT_EQ(c.Bytes(), before);
  EXPECT_EQ(c.Log.Steps(), 1);
}

}  // namespace
