/*
 * Checks the operations that rework an existing mask (smooth, grow, shrink, border, feather) and
 * those that build one from an image's colours. Small cases set a mask from strings, run a call
 * and read bytes back; larger ones compare the result with a slow, direct calculation written in
 * the test. The fixture also logs change events, which shows whether a refused call stayed silent
 * and whether a change was closed. A result with nothing selected is special: it becomes a state
 * with its own flag, so several tests check that flag or switch the rule off before comparing
 * bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "image/selection/selection_codes.h"
#include "image/utility_color.h"
#include "selection_test_helpers.h"

namespace {

using namespace seltest;

// A random mask of mostly 0 and 255 blobs with some soft bytes.
void RandomMask(CSelection& s, uint32_t seed) {
  // A fixed seed gives the same numbers on each run, so a failing case can be repeated from its
  // seed.
  std::mt19937 rng(seed);
  std::vector<std::string> rows(size_t(s.Height()), std::string(size_t(s.Width()), '.'));
  for (auto& r : rows)
    for (auto& c : r) {
      // Four values in ten give an unselected pixel, four a full one and two a soft one: v = 3
      // gives '.', v = 7 gives '#', and v = 8 draws once more for a digit from 1 to 9.
      const uint32_t v = rng() % 10;
      c = v < 4 ? '.' : v < 8 ? '#' : char('1' + rng() % 9);
    }
  SetMask(s, rows);
}

// Copies the mask row by row without the padding of its stride, so that pixel (x, y) sits at y *
// Width() + x, the index the reference loops below use.
std::vector<uint8_t> Bytes(const CSelection& s) {
  std::vector<uint8_t> out;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) out.push_back(At(s, x, y));
  return out;
}

class SelectionRefineTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, but the record of message boxes lives
  // outside it and would carry over.
  void SetUp() override { test::MessageBoxes().Clear(); }
  // Gives the test a w x h mask and an empty log. The log is detached while the mask is created
  // and cleared afterwards, so expected event lists hold just what the test causes. Tests that
  // loop over sizes call this again. A failed ASSERT_TRUE leaves this function but not the calling
  // test.
  void Make(int w, int h) {
    sel.RemoveListener(&log);
    ASSERT_TRUE(sel.CreateNewSelection(w, h));
    sel.AddListener(&log);
    log.events.clear();
  }
  // log is declared after sel and so is destroyed first; detaching it here means sel is not left
  // with a listener that no longer exists.
  void TearDown() override { sel.RemoveListener(&log); }
  CSelection sel;
  EventLog log;
};

// ---- Smooth ----

TEST_F(SelectionRefineTest, SmoothTestsFor255First) {
  Make(7, 5);
  SetMask(sel, {".......", ".#.....", ".......", "....##.", "....##."});
  sel.Smooth(1);
  EXPECT_EQ(At(sel, 1, 1), 0) << "a lone byte goes";
  // The window of (4, 3) holds four 255 and five 0: k = 4 of them are 255.
  EXPECT_EQ(At(sel, 4, 3), 255);
  EXPECT_EQ(At(sel, 3, 3), 0) << "two of nine";
  // Rows beyond the edge repeat the last one, so row 4 counts twice and this window holds six 255.
  EXPECT_EQ(At(sel, 5, 4), 255) << "at the bottom edge";
  EXPECT_EQ(log.events, kOuterPair);
}

TEST_F(SelectionRefineTest, SmoothMatchesRankOfReplicatedWindow) {
  for (const int r : {1, 2, 4}) {
    Make(13, 9);
    RandomMask(sel, uint32_t(r));
    sel.SetLeft(0);
    const std::vector<uint8_t> in = Bytes(sel);
    sel.Smooth(r);
    // The window has (2r + 1)^2 = 2k + 1 bytes, so k is one less than the middle rank: r = 1 gives
    // k = 4 of 9, r = 2 gives k = 12 of 25.
    const int w = 13, h = 9, k = 2 * r * (r + 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::vector<uint8_t> win;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx)
            win.push_back(in[size_t(std::clamp(y + dy, 0, h - 1) * w + std::clamp(x + dx, 0, w - 1))]);
        std::sort(win.begin(), win.end());
        const int full = int(std::count(win.begin(), win.end(), 255));
        // The count of 255 is tested before the rank. With r = 1, four 255 and five 0, the fourth
        // smallest byte is 0, yet the result is 255 because four of them are full.
        ASSERT_EQ(At(sel, x, y), full >= k ? 255 : win[size_t(k - 1)]) << "r " << r << " at " << x << "," << y;
      }
  }
}

// A refusal has to come before the first event; otherwise listeners would see a change begin for a
// call that alters nothing.
TEST_F(SelectionRefineTest, SmoothRefusesRadiiOutsideTheDialogRange) {
  Make(4, 4);
  SetMask(sel, {"#..."});
  EXPECT_FALSE(sel.Smooth(0));
  EXPECT_FALSE(sel.Smooth(101));
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(At(sel, 0, 0), 255);
}

// ---- Expand and shrink ----

// The written rule, by brute force: the extreme over the disc (or square) with
// off-mask positions at 0 (expand) or 255 (shrink).
std::vector<uint8_t> Extreme(const std::vector<uint8_t>& in, int w, int h, int r, bool round, bool grow) {
  std::vector<uint8_t> out(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Start from the value that cannot win: 0 for a maximum, 255 for a minimum.
      int best = grow ? 0 : 255;
      for (int dx = -r; dx <= r; ++dx) {
        // Half the height of the disc's column at dx, rounded down. For r = 2 the columns reach 0,
        // 1, 2, 1, 0, which makes 1 + 3 + 5 + 3 + 1 = 13 pixels.
        const int reach = round ? int(std::floor(std::sqrt(double(r * r - dx * dx)))) : r;
        for (int dy = -reach; dy <= reach; ++dy) {
          const int xx = x + dx, yy = y + dy;
          const int v = (xx < 0 || yy < 0 || xx >= w || yy >= h) ? (grow ? 0 : 255) : in[size_t(yy * w + xx)];
          best = grow ? std::max(best, v) : std::min(best, v);
        }
      }
      out[size_t(y * w + x)] = uint8_t(best);
    }
  return out;
}

TEST_F(SelectionRefineTest, RoundGrowthOfOnePixel) {
  Make(7, 7);
  SetMask(sel, {".......", ".......", ".......", "...#..."});
  sel.ExpandRound(1);
  EXPECT_EQ(sel.GetSelectedPixelCount(), 5);
  EXPECT_EQ(MaskRows(sel)[2], "...#...");
  EXPECT_EQ(MaskRows(sel)[3], "..###..");
  // All seven rows are given because the disc of radius 2 reaches from row 1 to row 5, and the
  // whole picture is compared.
  SetMask(sel, {".......", ".......", ".......", "...#...", ".......", ".......", "......."});
  sel.ExpandRound(2);
  EXPECT_EQ(MaskRows(sel), (std::vector<std::string>{".......", "...#...", "..###..", ".#####.", "..###..",
                                                      "...#...", "......."}));
}

TEST_F(SelectionRefineTest, MorphologyMatchesBruteForce) {
  const int w = 17, h = 11;
  for (const bool round : {true, false})
    for (const bool grow : {true, false})
      for (const int r : {1, 2, 3, 6}) {
        Make(w, h);
        // round * 2 + grow stays below 4, so each combination of radius, shape and direction gets
        // a seed of its own.
        RandomMask(sel, uint32_t(r * 4 + round * 2 + grow));
        // The reference has to be taken first, since the calls below change the mask in place.
        const std::vector<uint8_t> want = Extreme(Bytes(sel), w, h, r, round, grow);
        if (round) grow ? sel.ExpandRound(r) : sel.ShrinkRound(r);
        else grow ? sel.ExpandRect(r) : sel.ShrinkRect(r);
        // An empty result becomes the state without a selection.
        if (std::count(want.begin(), want.end(), 0) == int(want.size())) {
          EXPECT_TRUE(sel.UseDefaultSetting());
          continue;
        }
        ASSERT_EQ(Bytes(sel), want) << "round " << round << " grow " << grow << " r " << r;
      }
}

// Positions off the mask count as 255 when shrinking, so the left, top and bottom edges do not eat
// into the block. Column 2 has an unselected neighbour and goes; column 0 borders only the image
// edge and stays.
TEST_F(SelectionRefineTest, ShrinkKeepsWhatTouchesTheImageEdge) {
  Make(6, 4);
  SetMask(sel, {"###...", "###...", "###...", "###..."});
  sel.ShrinkRound(1);
  EXPECT_EQ(MaskRows(sel), (std::vector<std::string>{"##....", "##....", "##....", "##...."}));
  SetMask(sel, {"###...", "###...", "###...", "###..."});
  sel.ShrinkRect(1);
  EXPECT_EQ(MaskRows(sel)[0], "##....");
}

TEST_F(SelectionRefineTest, RadiusLimits) {
  Make(5, 3);
  SetMask(sel, {"..#..", ".....", "....."});
  sel.ExpandRect(0);
  EXPECT_EQ(MaskRows(sel)[1], ".###.") << "radius 0 acts as 1";
  // The square of this radius is 4 x 10^18, far beyond 32 bits, so the radius has to be limited or
  // widened before it is squared.
  sel.ExpandRound(2000000000);
  EXPECT_TRUE(sel.IsAllPixelSelected()) << "a huge disc reaches everything, at no huge cost";
  EXPECT_FALSE(sel.ShrinkRound(-1));

  Make(1, 6);
  SetMask(sel, {".", "#", ".", ".", ".", "."});
  // The limit taken from the mask's size comes after the rule that 0 acts as 1. A width of 1
  // brings the radius to 0 and it stays there, so the column does not grow downwards either.
  sel.ExpandRect(5);
  EXPECT_EQ(sel.GetSelectedPixelCount(), 1) << "one pixel wide: the radius becomes 0";
}

TEST_F(SelectionRefineTest, BorderIsTheBandBetweenGrowthAndShrink) {
  Make(9, 9);
  std::vector<std::string> square(9, ".........");
  for (int y = 2; y < 7; ++y) square[size_t(y)] = "..#####..";
  SetMask(sel, square);
  // With false the growth is square: the block in 2..6 grows to 1..7 including its corners, which
  // row 1 shows, and shrinks to 3..5. What lies between is columns 1, 2, 6 and 7 of row 4. The
  // inner step's events, marked true, sit inside the one outer pair.
  sel.Border(1, false);
  EXPECT_EQ(log.events, (Events{{'B', false}, {'B', true}, {'C', true}, {'C', false}}));
  EXPECT_EQ(MaskRows(sel)[4], ".##...##.");
  EXPECT_EQ(MaskRows(sel)[1], ".#######.");
  EXPECT_EQ(MaskRows(sel)[0], ".........");
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

// From the centre of the 3 x 3 block a disc of radius 2 already reaches outside it, so the shrink
// leaves nothing. The expected end is two warnings and no selection, not the grown area.
TEST_F(SelectionRefineTest, BorderWiderThanTheSelectionEndsWithoutSelection) {
  Make(9, 9);
  SetMask(sel, {".........", ".........", "...###...", "...###...", "...###..."});
  sel.Border(2, true);
  EXPECT_EQ(Prompts(), (std::vector<std::string>{kEmptyWarning, kEmptyWarning}));
  EXPECT_TRUE(sel.UseDefaultSetting());
}

// ---- Feather ----

TEST_F(SelectionRefineTest, FeatherOfOnePixel) {
  Make(5, 5);
  SetMask(sel, {".....", ".....", "..#.."});
  int32_t r = 1;
  EXPECT_TRUE(sel.Feather(r));
  // Weights 1, 2, 1 over 4, first down the columns, then along the rows, each pass rounding down.
  // The column pass gives 510 / 4 = 127 here and 255 / 4 = 63 above; the row pass then gives 254 /
  // 4 = 63 here, 127 / 4 = 31 beside, 126 / 4 = 31 above and 63 / 4 = 15 at the diagonal.
  EXPECT_EQ(At(sel, 2, 2), 63);
  EXPECT_EQ(At(sel, 1, 2), 31);
  EXPECT_EQ(At(sel, 2, 1), 31);
  EXPECT_EQ(At(sel, 1, 1), 15);
  EXPECT_EQ(At(sel, 0, 2), 0);
  EXPECT_EQ(Prompts(), std::vector<std::string>{kFaintWarning});
  EXPECT_EQ(log.events, kOuterPair);
}

// The radius is passed by reference and comes back as the value used. Zero is refused without an
// event, whereas a negative radius is raised to 1 and one above 250 is lowered to it.
TEST_F(SelectionRefineTest, FeatherRadiusRules) {
  Make(6, 4);
  SetMask(sel, {"######"});
  int32_t r = 0;
  EXPECT_FALSE(sel.Feather(r));
  EXPECT_TRUE(log.events.empty());
  r = 300;
  EXPECT_TRUE(sel.Feather(r));
  EXPECT_EQ(r, 250);
  r = -5;
  sel.Feather(r);
  EXPECT_EQ(r, 1);
  sel.SetInnerCall(true);
  test::MessageBoxes().Clear();
  // Clearing the bytes through the pointer empties the mask without going through a call that
  // would apply the empty-selection rule.
  std::fill_n(sel.Pointer(), sel.Stride() * 4, uint8_t(0));
  r = 2;
  sel.Feather(r);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty()) << "no check as an inner step";
  EXPECT_FALSE(sel.UseDefaultSetting());
  sel.SetInnerCall(false);
}

// The running sums give exactly the clamped two-pass convolution, also on masks one
// pixel wide or high and with radii beyond the mask.
TEST_F(SelectionRefineTest, FeatherMatchesClampedConvolution) {
  const std::pair<int, int> sizes[] = {{15, 12}, {1, 9}, {9, 1}, {1, 1}};
  for (const auto& [w, h] : sizes)
    for (const int radius : {1, 3, 20}) {
      Make(w, h);
      RandomMask(sel, uint32_t(w * 100 + h + radius));
      const std::vector<uint8_t> in = Bytes(sel);
      // The weights climb from 1 to radius + 1 and fall again, so their sum is the square: radius
      // 3 gives 1 + 2 + 3 + 4 + 3 + 2 + 1 = 16.
      const int s = (radius + 1) * (radius + 1);
      std::vector<uint8_t> t(in.size()), want(in.size());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int sum = 0;
          for (int k = -radius; k <= radius; ++k)
            sum += (radius + 1 - std::abs(k)) * in[size_t(std::clamp(y + k, 0, h - 1) * w + x)];
          // The first pass is cut down to a byte before the second reads it. Keeping fractions, or
          // running the rows first, could give results that differ by a level.
          t[size_t(y * w + x)] = uint8_t(sum / s);
        }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int sum = 0;
          for (int k = -radius; k <= radius; ++k)
            sum += (radius + 1 - std::abs(k)) * t[size_t(y * w + std::clamp(x + k, 0, w - 1))];
          want[size_t(y * w + x)] = uint8_t(sum / s);
        }
      int32_t r = radius;
      sel.SetInnerCall(true);  // no empty-mask rule, so every result can be compared
      sel.Feather(r);
      sel.SetInnerCall(false);
      ASSERT_EQ(Bytes(sel), want) << w << "x" << h << " r " << radius;
    }
}

// ---- Similar and colour range ----

class SelectionColourTest : public SelectionRefineTest {
 protected:
  // Builds an image one pixel high with one pixel per colour, and a mask of the same size. With a
  // single row no stride is needed, so pixel i starts at i * bpp.
  void Image(const std::vector<std::array<int, 3>>& rgb, int bits = 24) {
    img = CImage::New();
    ASSERT_TRUE(img->CreateNewImage(int32_t(rgb.size()), 1, bits, 0));
    const int bpp = bits / 8;
    for (size_t i = 0; i < rgb.size(); ++i) {
      uint8_t* p = img->Pointer() + i * size_t(bpp);
      // Bytes lie in the order blue, green, red, while the lists give red first.
      p[0] = uint8_t(rgb[i][2]), p[1] = uint8_t(rgb[i][1]), p[2] = uint8_t(rgb[i][0]);
    }
    Make(int32_t(rgb.size()), 1);
  }
  CImagePtr img;
};

// The soft pixel counts as much as the full one in the mean, and halves go to the even number.
// With tolerance 0 that leaves just the pixel equal to (12, 20, 30), so even the two that were
// selected drop out.
TEST_F(SelectionColourTest, SimilarSelectsAroundTheMeanColour) {
  // Mean of the selected (10, 20, 30) and (13, 20, 31): (11.5 -> 12, 20, 30.5 -> 30).
  Image({{10, 20, 30}, {13, 20, 31}, {12, 20, 30}, {12, 21, 30}, {11, 20, 30}});
  SetMask(sel, {"#1..."});
  sel.SelectedSimilar(*img, 0);
  EXPECT_EQ(MaskRows(sel)[0], "..#..");
  SetMask(sel, {"#1..."});
  // Distance is taken per channel, not summed: (13, 20, 31) is off by one in two channels and
  // still lies within 1.
  sel.SelectedSimilar(*img, 1);
  EXPECT_EQ(MaskRows(sel)[0], ".####") << "(10, 20, 30) lies 2 away";
  EXPECT_EQ(log.events.back(), (std::pair<char, bool>{'C', false}));
}

TEST_F(SelectionColourTest, SimilarWithNothingOnTheImageKeepsTheMask) {
  Image({{1, 1, 1}, {1, 1, 1}, {9, 9, 9}});
  SetMask(sel, {"..#"});
  sel.SetLeft(5);  // moved off the image: baking it in leaves nothing selected
  sel.SelectedSimilar(*img, 50);
  EXPECT_EQ(Prompts(), std::vector<std::string>{kEmptyWarning});
  EXPECT_TRUE(sel.UseDefaultSetting());
  // Even when the call ends early, the change that was begun is closed.
  EXPECT_EQ(log.events, kOuterPair);
}

TEST_F(SelectionColourTest, ColourFamilies) {
  Image({{255, 0, 0}, {128, 0, 0}, {90, 90, 90}, {0, 255, 0}, {200, 200, 20}});
  sel.ColorRange(*img, ColorRangeKind::Reds, 0, 0, 0, false, false);
  EXPECT_EQ(At(sel, 0, 0), 255);
  // The rule worked out for yellow below also gives this: (2 - 128 / 255) x 128 = 191.75, rounded
  // to 192. For (255, 0, 0) the factor is 1, hence 255.
  EXPECT_EQ(At(sel, 1, 0), 192);
  EXPECT_EQ(At(sel, 2, 0), 0);
  EXPECT_EQ(At(sel, 3, 0), 0);
  EXPECT_EQ(At(sel, 4, 0), 0);
  sel.ColorRange(*img, ColorRangeKind::Yellows, 0, 0, 0, false, false);
  // (2 - 200 / 255) x 180 = 218.82...
  EXPECT_EQ(At(sel, 4, 0), 219);
  EXPECT_EQ(At(sel, 3, 0), 0);
  sel.ColorRange(*img, ColorRangeKind::Greens, 0, 0, 0, false, false);
  EXPECT_EQ(At(sel, 3, 0), 255);
}

TEST_F(SelectionColourTest, SampledColourCurve) {
  // T = 10: d 0 -> 255, d 4 -> (101 - 32) x 255 div 101 = 174, d 5 (= H) -> 2 x 25 x 255 div 101 = 126,
  // d 10 -> 0.
  Image({{100, 50, 50}, {104, 50, 50}, {100, 45, 50}, {100, 50, 60}, {96, 54, 50}});
  sel.ColorRange(*img, ColorRangeKind::SampledRgb, 10, 0, 0, false, false);
  // The last pixel differs by -4 and +4 in two channels and weighs the same as a single 4: the
  // largest channel difference counts, not the spread of 8.
  EXPECT_EQ(Bytes(sel), (std::vector<uint8_t>{255, 174, 126, 0, 174}));
  sel.ColorRange(*img, ColorRangeKind::SampledRgb, 10, 0, 0, true, false);
  // Inversion takes each weight from 255: 255 - 174 = 81 and 255 - 126 = 129.
  EXPECT_EQ(Bytes(sel), (std::vector<uint8_t>{0, 81, 129, 255, 81}));
  // A sample point off the image is taken at the nearest pixel (here the last).
  sel.ColorRange(*img, ColorRangeKind::SampledRgb, 10, 99, -7, false, false);
  EXPECT_EQ(At(sel, 4, 0), 255);
  EXPECT_EQ(At(sel, 0, 0), 174);
}

TEST_F(SelectionColourTest, SampledLabCurve) {
  Image({{200, 30, 30}, {200, 30, 30}, {30, 30, 200}, {201, 30, 30}}, 32);
  sel.ColorRange(*img, ColorRangeKind::SampledLab, 20, 0, 0, false, false);
  EXPECT_EQ(At(sel, 1, 0), 255);
  EXPECT_EQ(At(sel, 2, 0), 0);
  // The neighbour's L*a*b* distance through the same conversion.
  int32_t l0, a0, b0, l, a, b;
  Utility::RgbToLabFast(200, 30, 30, l0, a0, b0);
  Utility::RgbToLabFast(201, 30, 30, l, a, b);
  // L* runs to 100 and is scaled by 2.55 to the range of a byte; a* and b* are used as they come.
  // The expected formula below covers distances under 10, half the tolerance of 20.
  const int d = std::max({std::abs(int(std::nearbyint(2.55 * (l - l0)))), std::abs(a - a0), std::abs(b - b0)});
  EXPECT_EQ(At(sel, 3, 0), d == 0 ? 255 : (401 - 2 * d * d) * 255 / 401);
}

// The L*a*b* and brightness rows over a quarter of a million colours, against the
// conversion called pixel by pixel and the curve written out.
TEST_F(SelectionColourTest, LabAndBandRowsFollowTheirFormulasOnEveryColour) {
  const int32_t w = 512, h = 512;
  img = CImage::New();
  ASSERT_TRUE(img->CreateNewImage(w, h, 24, 0));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = img->Pointer() + int64_t(y) * img->Stride() + x * 3;
      p[0] = uint8_t((x * 7 + y * 13) & 255), p[1] = uint8_t(y / 2), p[2] = uint8_t(x / 2);
    }
  Make(w, h);
  // The weight at distance d for tolerance t: a falling parabola up to half of t, a rising one
  // mirrored from t beyond it, and 0 from t on. All divisions round down, so the order multiply,
  // then divide must be kept.
  auto curve = [](int32_t t, int32_t d) {
    const int64_t a = std::abs(d), half = std::lround(std::nearbyint(t / 2.0)), denom = int64_t(t) * t + 1;
    if (a < half) return int((denom - 2 * a * a) * 255 / denom);
    if (a < t) return int(2 * (a - t) * (a - t) * 255 / denom);
    return 0;
  };
  for (const int32_t t : {20, 200})
    for (const auto& [px, py] : {std::pair{0, 0}, std::pair{300, 77}}) {
      // The last argument asks for a preview, so an empty result would stay as bytes and could
      // still be compared.
      sel.ColorRange(*img, ColorRangeKind::SampledLab, t, px, py, false, true);
      const uint8_t* s = img->Pointer() + int64_t(py) * img->Stride() + px * 3;
      int32_t l0, a0, b0;
      Utility::RgbToLabFast(s[2], s[1], s[0], l0, a0, b0);
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          const uint8_t* p = img->Pointer() + int64_t(y) * img->Stride() + x * 3;
          int32_t l, a, b;
          Utility::RgbToLabFast(p[2], p[1], p[0], l, a, b);
          // Each channel is weighed on its own and the least weight wins. As the curve does not
          // rise with distance, that is the weight of the farthest channel.
          const int want = std::min({curve(t, int32_t(std::nearbyint(2.55 * (l - l0)))), curve(t, a - a0),
                                     curve(t, b - b0)});
          ASSERT_EQ(At(sel, x, y), want) << "T " << t << " at " << x << "," << y;
        }
    }
  const std::pair<int32_t, int32_t> bands[] = {
      {ColorRangeKind::Shadows, 0}, {ColorRangeKind::Midtones, 128}, {ColorRangeKind::Highlights, 255}};
  for (const auto& [kind, centre] : bands) {
    sel.ColorRange(*img, kind, 0, 0, 0, false, true);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t* p = img->Pointer() + int64_t(y) * img->Stride() + x * 3;
        const int32_t luma = int32_t(std::nearbyint(0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0]));
        ASSERT_EQ(At(sel, x, y), curve(128, luma - centre)) << "row " << kind << " at " << x << "," << y;
      }
  }
}

TEST_F(SelectionColourTest, LuminanceBands) {
  // Greys of luma 0, 64, 128, 192 and 255, and a colour weighed by its luma:
  // (150, 30, 20) gives 44.85 + 17.61 + 2.28 = 64.74 -> 65.
  Image({{0, 0, 0}, {64, 64, 64}, {128, 128, 128}, {192, 192, 192}, {255, 255, 255}, {150, 30, 20}});
  // The bands use the same curve with a width of 128 around 0, 128 and 255. Luma 65 is 65 from the
  // shadows, past half, so 2 x 63 x 63 x 255 div 16385 = 123; it is 63 from the midtones, so
  // (16385 - 7938) x 255 div 16385 = 131.
  const struct {
    int32_t kind;
    std::vector<uint8_t> mask;
  } rows[] = {
      {ColorRangeKind::Shadows, {255, 127, 0, 0, 0, 123}},
      {ColorRangeKind::Midtones, {0, 127, 255, 127, 0, 131}},
      {ColorRangeKind::Highlights, {0, 0, 0, 131, 255, 0}},
  };
  for (const auto& row : rows) {
    sel.ColorRange(*img, row.kind, 0, 5, 0, false, false);
    EXPECT_EQ(Bytes(sel), row.mask) << "row " << row.kind << ": the tolerance and pick point play no part";
  }
  sel.ColorRange(*img, ColorRangeKind::Midtones, 0, 0, 0, true, false);
  EXPECT_EQ(Bytes(sel), (std::vector<uint8_t>{255, 128, 0, 128, 255, 124})) << "inverted";
}

TEST_F(SelectionColourTest, SameMaskOnOneThreadAndMany) {
  // Tall enough for several bands of rows.
  img = CImage::New();
  ASSERT_TRUE(img->CreateNewImage(300, 2000, 24, 0));
  std::mt19937 random(7);
  // Five levels 60 apart: with a tolerance of 40, a pixel matches the sampled RGB colour only if
  // all three channels are at the same level.
  for (int64_t i = 0; i < int64_t(img->Stride()) * 2000; ++i) img->Pointer()[i] = uint8_t(random() % 5 * 60);
  Make(300, 2000);
  for (const int32_t kind : {ColorRangeKind::SampledRgb, ColorRangeKind::SampledLab, ColorRangeKind::Cyans,
                             ColorRangeKind::Shadows}) {
    ThreadPool::SetThreadCount(1);
    sel.ColorRange(*img, kind, 40, 17, 1234, false, true);
    const std::vector<uint8_t> one = Bytes(sel);
    ThreadPool::SetThreadCount(4);
    sel.ColorRange(*img, kind, 40, 17, 1234, false, true);
    EXPECT_EQ(Bytes(sel), one) << kind;
  }
  // The thread count is static and would otherwise stay at 4 for the tests that follow.
  ThreadPool::SetThreadCount(0);
}

TEST_F(SelectionColourTest, EmptyRangesAndPreview) {
  Image({{5, 5, 5}, {6, 6, 6}});
  sel.ColorRange(*img, ColorRangeKind::SampledRgb, 10, 0, 0, false, true);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
  EXPECT_FALSE(sel.UseDefaultSetting());
  // With T = 0 the distance 0 is not below T either, so even the sampled pixel gets 0. As a
  // preview, this neither warns nor drops the selection.
  sel.ColorRange(*img, ColorRangeKind::SampledRgb, 0, 0, 0, false, true);
  EXPECT_EQ(Bytes(sel), (std::vector<uint8_t>{0, 0})) << "T = 0 selects nothing";
  EXPECT_FALSE(sel.UseDefaultSetting());
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
  for (const int32_t kind : {2, 9}) {
    test::MessageBoxes().Clear();
    sel.ColorRange(*img, kind, 100, 0, 0, false, false);
    EXPECT_EQ(Prompts(), std::vector<std::string>{kEmptyWarning}) << "separator row " << kind;
    EXPECT_TRUE(sel.UseDefaultSetting());
  }
  log.events.clear();
  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(2, 1, 8, 0));
  sel.ColorRange(grey, ColorRangeKind::SampledRgb, 10, 0, 0, false, false);
  EXPECT_TRUE(log.events.empty()) << "only 24- and 32-bit images have a colour range";
}

}  // namespace
