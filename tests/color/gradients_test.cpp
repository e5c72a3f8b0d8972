/*
 * Paints small images through FillGradient and compares the bytes with values worked out by hand,
 * with a reference rendering or with a second drawing. For kinds 0 to 3 (linear, radial, angle,
 * reflected) a pixel's place relative to the drag becomes a ramp index from 0 to 4095, or a
 * separate end index, and the colour found there is mixed in by opacity, selection mask and stop
 * alpha. The index classes of the radial, angle and reflected kinds are also called directly. Kind
 * 4, the diamond, runs the other way: the last colour is at its centre and the first at and beyond
 * its outline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "color/gradient_positions.h"
#include "color/gradient_ramp.h"
#include "paint_fixture.h"

namespace {

using painttest::Canvas;

const std::vector<int32_t> kBlackWhite = {int32_t(0xFF000000), int32_t(0xFFFFFFFF)};
const std::vector<float> kEnds = {0.0f, 1.0f};

// Kind 0..4 through the one entry point, opaque, normal blend, no dither.
void Draw(Canvas& cv, int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
          const std::vector<int32_t>& colors = kBlackWhite, const std::vector<float>& positions = kEnds,
          int32_t opacity = 255, bool invert = false, bool useTransparent = true, int32_t edges = 4) {
  // The result is false even where an empty selection or an unknown kind is refused, so it does
  // not tell whether anything was painted. The callers look at pixels, events and message boxes
  // for that.
  EXPECT_FALSE(cv.img.FillGradient(x1, y1, x2, y2, colors, positions, kind, 0, opacity, invert, false,
                                   useTransparent, edges));
}

// Reads the first byte of each pixel, which is blue in 24-bit images; enough for black to white
// ramps, where the channels are equal.
std::vector<int> RowOf(Canvas& cv, int32_t y) {
  std::vector<int> v;
  for (int32_t x = 0; x < cv.img.Width(); ++x) v.push_back(*cv.At(x, y));
  return v;
}

TEST(GradientLinear, BlackToWhite) {
  Canvas cv(150, 2, 24);
  cv.FillAll({9, 9, 9});
  Draw(cv, 0, 0, 0, 100, 0);
  const auto row = RowOf(cv, 1);
  // Column 25 lies at 0.25: 4095 x 0.25 = 1023.75 gives index 1024, and 1024 / 4095 x 255 = 63.8
  // gives 64. Column 100 is the end point itself and already takes the last colour.
  const struct { int x, v; } cols[] = {{0, 0}, {25, 64}, {50, 128}, {99, 252}, {100, 255}, {149, 255}};
  for (const auto& c : cols) EXPECT_EQ(row[size_t(c.x)], c.v) << c.x;
  cv.ExpectOneStep("线性渐变");

  Canvas late(100, 1, 24);
  late.FillAll({9, 9, 9});
  // Pixels before the start take the first colour; the 9 filled in beforehand shows that they were
  // painted, not skipped.
  Draw(late, 0, 50, 0, 100, 0);
  for (int x = 0; x < 50; ++x) EXPECT_EQ(*late.At(x, 0), 0) << x;
}

TEST(GradientLinear, ZeroLengthAndFarAwayDrags) {
  Canvas cv(20, 3, 24);
  // With start and end on one point there is no direction to measure along, and the whole image
  // takes the last colour.
  Draw(cv, 0, 5, 1, 5, 1);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(*cv.At(x, 2), 255);
  // Differences whose squares pass 32 bits: about the middle of the ramp everywhere.
  Canvas far(20, 3, 24);
  // The horizontal difference is 4000000000, which no signed 32-bit integer holds, so even the
  // subtraction needs a wider type.
  Draw(far, 0, -2000000000, 0, 2000000000, 7);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(*far.At(x, 1), 128) << x;
  Canvas longDrag(20, 1, 24);
  Draw(longDrag, 0, 0, 0, 50000, 0);
  EXPECT_EQ(*longDrag.At(0, 0), 0);
  EXPECT_EQ(*longDrag.At(19, 0), 0);  // entry round(4095 * 19 / 50000) = 2 -> 0.12
}

TEST(GradientLinear, InvertOpacityAndTransparency) {
  const std::vector<int32_t> abc = {int32_t(0xFF0000FF), int32_t(0xFF00FF00), int32_t(0xFFFF0000)};
  const std::vector<int32_t> copy = abc;
  Canvas cv(11, 1, 24);
  // Inverting reverses the colours but leaves the positions in place, giving red at 0, green at
  // 0.3 and blue at 1. The caller's list must stay as it was.
  Draw(cv, 0, 0, 0, 10, 0, abc, {0.0f, 0.3f, 1.0f}, 255, true);
  EXPECT_EQ(abc, copy);
  EXPECT_EQ(cv.At(0, 0)[2], 255);  // the last colour (red) first
  EXPECT_EQ(cv.At(3, 0)[1], 255);  // green still at 0.3
  EXPECT_EQ(cv.At(10, 0)[0], 255);

  Canvas half(10, 1, 24);
  Draw(half, 0, 0, 0, 5, 0, kBlackWhite, kEnds, 128);
  EXPECT_EQ(*half.At(9, 0), 255 * 128 / 255);  // beyond the end too

  Canvas none(10, 1, 24);
  none.FillAll({40, 50, 60});
  const auto before = none.Bytes();
  Draw(none, 0, 0, 0, 5, 0, kBlackWhite, kEnds, 0);
  EXPECT_EQ(none.Bytes(), before);

  // Opaque to clear: beyond the end nothing changes; without the stops' alpha the fill
  // is opaque everywhere.
  const std::vector<int32_t> fade = {int32_t(0xFFFFFFFF), int32_t(0x00FFFFFF)};
  Canvas faded(20, 1, 24);
  Draw(faded, 0, 0, 0, 10, 0, fade);
  EXPECT_EQ(*faded.At(0, 0), 255);
  EXPECT_EQ(*faded.At(5, 0), 255 * (255 - 128) / 255);  // alpha of entry 2048 is 127.47 -> 127
  EXPECT_EQ(*faded.At(15, 0), 0);
  Canvas opaque(20, 1, 24);
  Draw(opaque, 0, 0, 0, 10, 0, fade, kEnds, 255, false, false);
  EXPECT_EQ(*opaque.At(15, 0), 255);
}

TEST(GradientLinear, StopsThatDoNotReachTheEndLeaveNoHoles) {
  Canvas cv(100, 1, 24);
  Draw(cv, 0, 0, 0, 100, 0, kBlackWhite, {0.0f, 0.5f});
  // Position 0.25 is half way to the last stop at 0.5, hence the middle grey.
  EXPECT_EQ(*cv.At(25, 0), 128);
  EXPECT_EQ(*cv.At(75, 0), 255);  // past the last stop: the last colour
  Canvas late(100, 1, 24);
  late.FillAll({9, 9, 9});
  Draw(late, 0, 0, 0, 100, 0, kBlackWhite, {0.5f, 1.0f});
  EXPECT_EQ(*late.At(25, 0), 0);  // before the first stop: the first colour
}

TEST(GradientLinear, GrayAndThirtyTwoBitPixels) {
  const std::vector<int32_t> redBlue = {int32_t(0xFFFF0000), int32_t(0xFF0000FF)};
  Canvas gray(101, 1, 8);
  // Grey is (red + 2 x green + blue) / 4, cut down. Pure red or blue gives 255 / 4 = 63, and the
  // middle, 127 + 128, gives 63 as well, so this ramp comes out flat.
  Draw(gray, 0, 0, 0, 100, 0, redBlue);
  EXPECT_EQ(*gray.At(0, 0), 63);
  EXPECT_EQ(*gray.At(50, 0), 63);
  EXPECT_EQ(*gray.At(100, 0), 63);

  Canvas solid(3, 1, 32);
  solid.FillAll({100, 100, 100, 255});
  Canvas rgb(3, 1, 24);
  rgb.FillAll({100, 100, 100});
  Draw(solid, 0, 0, 0, 2, 0, kBlackWhite, kEnds, 77);
  Draw(rgb, 0, 0, 0, 2, 0, kBlackWhite, kEnds, 77);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(*solid.At(x, 0), *rgb.At(x, 0)) << x;
}

// 32-bit pixels keep their alpha; whatever that alpha, the colour moves toward the
// blend as on a 24-bit pixel: P + (B - P) x m x a / 65025. The linear kind and the
// diamond kind (beyond its polygon: the first colour) alike.
TEST(GradientThirtyTwoBit, ColourMovesTowardTheBlendWhateverThePixelsAlpha) {
  const std::vector<int32_t> white = {int32_t(0xFFFFFFFF), int32_t(0xFFFFFFFF)};
  const std::vector<int32_t> clearWhite = {int32_t(0x00FFFFFF), int32_t(0x00FFFFFF)};
  // Both stops hold the same colour, so the outcome depends on pixel alpha, mask and opacity, not
  // on the place in the ramp.
  const auto draw = [](int32_t kind, uint8_t alpha, uint8_t mask, int32_t opacity, const std::vector<int32_t>& colors) {
    Canvas cv(3, 1, 32);
    cv.FillAll({200, 200, 200, alpha});
    if (mask != 255) cv.Select(0, 0, 2, 0, mask);
    // Linear: every pixel lies beyond the end. Diamond: a polygon far off the image
    // leaves every pixel in the first colour.
    if (kind == 0) Draw(cv, 0, 0, 0, 1, 0, colors, kEnds, opacity);
    else Draw(cv, 4, 500, 500, 510, 500, colors, kEnds, opacity);
    const uint8_t* p = cv.At(2, 0);
    EXPECT_EQ(p[3], alpha) << "alpha is never written";
    return std::vector<int>(p, p + 3);
  };
  struct Case {
    const char* name;
    uint8_t alpha, mask;
    int32_t opacity;
    const std::vector<int32_t>* colors;
    int expected;
  };
  // Results are cut down, not rounded: 55 x 128 x 128 / 65025 = 13.9 adds 13, and 55 / 255 = 0.2
  // at opacity 1 adds nothing.
  const Case cases[] = {
      {"clear pixel", 0, 255, 128, &white, 227},                         // 200 + 55 x 128 / 255 = 227.6
      {"clear pixel, opaque fill", 0, 255, 255, &white, 255},
      {"translucent pixel", 100, 255, 128, &white, 227},
      {"translucent pixel, half selected", 100, 128, 128, &white, 213},  // 200 + 55 x 128 x 128 / 65025
      {"opaque pixel", 255, 255, 77, &white, 216},                        // 200 + 55 x 77 / 255 = 216.6
      {"opacity 1 over a translucent pixel", 100, 255, 1, &white, 200},
      {"opacity 0 over a translucent pixel", 100, 255, 0, &white, 200},
      {"opacity 0 over a clear pixel", 0, 255, 0, &white, 200},
      {"clear stops over a translucent pixel", 100, 255, 255, &clearWhite, 200},
  };
  for (int32_t kind : {0, 4}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (kind == 0 ? ", linear" : ", diamond"));
      EXPECT_EQ(draw(kind, c.alpha, c.mask, c.opacity, *c.colors), std::vector<int>(3, c.expected));
    }
    // A white fill over (200, alpha 100) never darkens it and grows with the opacity.
    int last = 200;
    for (int32_t opacity = 0; opacity <= 255; ++opacity) {
      const int v = draw(kind, 100, 255, opacity, white)[0];
      ASSERT_GE(v, last) << "opacity " << opacity << (kind == 0 ? ", linear" : ", diamond");
      last = v;
    }
    EXPECT_EQ(last, 255);
  }
}

TEST(GradientLinear, FeatheredMaskAndBlendModes) {
  Canvas cv(10, 1, 24);
  cv.Select(0, 0, 9, 0, 128);
  // The drag is one pixel long, so column 5 lies past its end and takes plain white; over black
  // the result is the mask value itself.
  Draw(cv, 0, 0, 0, 1, 0);
  EXPECT_EQ(*cv.At(5, 0), 128);
  Canvas both(10, 1, 24);
  both.Select(0, 0, 9, 0, 128);
  Draw(both, 0, 0, 0, 1, 0, kBlackWhite, kEnds, 100);
  EXPECT_EQ(*both.At(5, 0), 255 * 128 * 100 / 65025);  // one division of the whole product
  // Darker colour with equal sums takes the gradient colour.
  Canvas tie(4, 1, 24);
  tie.FillAll({0, 100, 200});
  EXPECT_FALSE(tie.img.FillGradient(0, 0, 1, 0, {int32_t(0xFFC86400)}, {0.0f}, 0, 7, 255, false, false, true, 4));
  EXPECT_EQ(tie.At(3, 0)[0], 0);
  EXPECT_EQ(tie.At(3, 0)[2], 200);
}

// Three outcomes besides a normal fill: an empty selection brings one message and no events, a
// 16-bit image keeps its bytes but still records its step, and an unknown kind records no events.
TEST(GradientFrame, RefusalOtherFormatsAndEvents) {
  Canvas cv(5, 5, 24);
  cv.SelectNothing();
  Draw(cv, 0, 0, 0, 4, 0);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"线性渐变\"\"命令,因为所选区域是空的.");
  EXPECT_TRUE(cv.events.entries.empty());

  const char* captions[5] = {"线性渐变", "圆形渐变", "角度渐变", "对称渐变", "菱形渐变"};
  for (int kind = 0; kind < 5; ++kind) {
    Canvas other(4, 4, 16);
    other.img.SetInnerCall(true);  // an inner step keeps its flag at both ends
    const auto before = other.Bytes();
    Draw(other, kind, 0, 0, 3, 3);
    EXPECT_EQ(other.Bytes(), before);
    other.ExpectOneStep(captions[kind]);
  }
  Canvas unknown(4, 4, 24);
  Draw(unknown, 5, 0, 0, 3, 3);
  EXPECT_TRUE(unknown.events.entries.empty());
}

TEST(GradientReflected, MirrorsAboutTheStart) {
  Canvas cv(200, 1, 24);
  // The distance from the start counts on both sides alike. Columns 49 and 51 are 1/50 of the drag
  // away: 4095 x 0.02 gives index 82, and 82 / 4095 x 255 = 5.1 gives 5.
  Draw(cv, 3, 50, 0, 100, 0);
  const auto row = RowOf(cv, 0);
  const struct { int x, v; } cols[] = {{49, 5}, {50, 0}, {51, 5}, {25, 128}, {75, 128},
                                       {1, 250}, {99, 250}, {0, 255}, {100, 255}, {199, 255}};
  for (const auto& c : cols) EXPECT_EQ(row[size_t(c.x)], c.v) << c.x;
  EXPECT_EQ(GradientPositions::Reflected(0, 0, 1000, 0).Index(999, 0), 4091);
  EXPECT_EQ(GradientPositions::Reflected(0, 0, 1000, 0).Index(-1000, 0), GradientRamp::kLastEnd);
}

TEST(GradientRadial, RampAlongTheRadius) {
  // Index takes the column together with RowPart of the pixel's own row, so one RowPart can serve
  // a whole row.
  const GradientPositions::Radial r(10, 10, 20, 10);
  EXPECT_EQ(r.Index(10, r.RowPart(10)), 0);
  EXPECT_EQ(r.Index(15, r.RowPart(10)), 2048);  // 2047.5 to even
  // The first two points lie exactly on the radius of 10 and the third is 10.6 away; reaching the
  // radius already counts as the end.
  for (auto [x, y] : {std::pair{20, 10}, {10, 20}, {17, 18}}) EXPECT_EQ(r.Index(x, r.RowPart(y)), GradientRamp::kLastEnd);
  const GradientPositions::Radial none(3, 3, 3, 3);
  EXPECT_EQ(none.Index(3, none.RowPart(3)), GradientRamp::kLastEnd);
  Canvas cv(30, 30, 24);
  Draw(cv, 1, 10, 10, 20, 10);
  EXPECT_EQ(*cv.At(15, 10), 128);
  EXPECT_EQ(*cv.At(10, 10), 0);
  EXPECT_EQ(*cv.At(17, 18), 255);
}

TEST(GradientAngle, RampIndicesAroundTheStart) {
  // The index is 0 in the direction of the drag and grows counterclockwise on the screen, by
  // 1023.75 for a quarter turn. With a drag to the right, up is 1024, left 2048 and down 3071. The
  // start point itself has no angle and takes the index of the points straight below it. A drag
  // without length acts as one pointing down, which is why the last two rows have equal indices.
  const struct { int x2, y2; double l, m; int idx[7]; } rows[] = {
      {110, 100, 0, 2048, {0, 1024, 2048, 3071, 3071, 3583, 512}},
      {100, 90, -1024, 1024, {3071, 0, 1024, 2047, 2047, 2559, 3583}},
      {90, 100, -2048, 0, {2047, 3071, 0, 1023, 1023, 1535, 2559}},
      {100, 110, -3071, -1024, {1024, 2048, 3071, 0, 0, 512, 1536}},
      {100, 100, -3071, -1024, {1024, 2048, 3071, 0, 0, 512, 1536}},
  };
  const int points[7][2] = {{105, 100}, {100, 95}, {95, 100}, {100, 105}, {100, 100}, {101, 101}, {101, 99}};
  for (const auto& r : rows) {
    const GradientPositions::Angle a(100, 100, r.x2, r.y2);
    EXPECT_EQ(a.L, r.l) << r.x2 << "," << r.y2;
    EXPECT_EQ(a.M, r.m) << r.x2 << "," << r.y2;
    for (int k = 0; k < 7; ++k)
      EXPECT_EQ(a.Index(points[k][0], a.RowPart(points[k][1])), r.idx[k]) << r.x2 << "," << r.y2 << " point " << k;
  }
  // Only the direction counts.
  Canvas a(20, 20, 24), b(20, 20, 24);
  Draw(a, 2, 10, 10, 11, 10);
  Draw(b, 2, 10, 10, 600, 10);
  EXPECT_EQ(a.Bytes(), b.Bytes());
}

// An independent rendering of a dithered two-stop gradient, pixel by pixel in the
// walking order, for 24-bit and grey images at full opacity.
std::vector<uint8_t> DitherReference(const CImage& img, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                     const uint8_t c0[3], const uint8_t c1[3]) {
  const bool gray = img.PixelFormat() == PixelFormat8bppGray;
  const int bpp = gray ? 1 : 3;
  // Starting from the image's present bytes lets unselected pixels be compared too, but the
  // reference must then be made before the fill.
  std::vector<uint8_t> out(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  auto scaled = [&](int i, int c) {
    if (i == 4095) return int(c1[c]) * 1024;
    const double j = i / 4095.0;
    // Colours carry 1024 steps per level, so the fraction of a level survives as error to be
    // spread.
    return int(std::nearbyint((c0[c] + j * (c1[c] - c0[c])) * 1024));
  };
  const double dx = x2 - x1, dy = y2 - y1, d = dx * dx + dy * dy;
  std::vector<int> e[4];
  // The inner loop reads row[x - 1] through a pointer moved by one, so column 0 needs a spare cell
  // before it.
  for (auto& row : e) row.assign(size_t(img.Width()) + 2, 0);
  for (const platform::Rect& r : img.DealRects())
    for (int y = r.Top; y <= r.Bottom; ++y) {
      int s[4] = {0, 0, 0, 0};
      // In the shifted numbering this is column Left - 1. Clearing it keeps error that the
      // previous row pushed over the left edge from coming back in.
      for (auto& row : e) row[size_t(r.Left)] = 0;
      for (int x = r.Left; x <= r.Right; ++x) {
        const double t = ((x - x1) * dx + (y - y1) * dy) / d;
        uint8_t* p = out.data() + y * img.Stride() + x * bpp;
        // Pixels off the ramp get a flat colour and leave the error rows and the carried s
        // untouched, so dithering goes on later with the old values.
        if (t < 0 || t >= 1) {
          const uint8_t* c = t < 0 ? c0 : c1;
          if (gray) p[0] = uint8_t((c[2] + 2 * c[1] + c[0]) / 4);
          else std::copy(c, c + 3, p);
          continue;
        }
        const int i = int(std::nearbyint(4095 * t));
        // 261120 is 255 x 1024. It leaves no remainder, so the alpha channel spreads no error and
        // stays at 255.
        int v[4] = {scaled(i, 0), scaled(i, 1), scaled(i, 2), 261120};
        if (gray) v[0] = (v[2] + 2 * v[1] + v[0]) / 4;
        int level[4];
        for (int c = 0; c < 4; ++c) {
          if (gray && (c == 1 || c == 2)) continue;
          int* row = e[c].data() + 1;
          // A sum of 130000 gives level 126 and remainder 976, of which a quarter, 244, is the
          // spread. The next pixel takes it three times, twice through s and once through row[x -
          // 1]; the row below finds it at the same column and one to the left. Both cells must be
          // read before they are changed.
          const int sum = row[x] + row[x - 1] + v[c] + 2 * s[c];
          level[c] = std::min(sum / 1024, 255);
          const int spread = (sum / 4) % 256;
          row[x - 1] += spread;
          row[x] = spread;
          s[c] = spread;
        }
        EXPECT_EQ(level[3], 255);
        if (gray) p[0] = uint8_t(level[0]);
        else for (int c = 0; c < 3; ++c) p[c] = uint8_t(level[c]);
      }
    }
  return out;
}

TEST(GradientDither, MatchesAReferenceAcrossRectangles) {
  const uint8_t c0[3] = {30, 20, 10}, c1[3] = {250, 90, 200};  // blue, green, red
  const std::vector<int32_t> colors = {int32_t(0xFF0A141E), int32_t(0xFFC85AFA)};
  for (int bits : {24, 8}) {
    Canvas cv(40, 30, bits);
    cv.FillAll(bits == 8 ? std::initializer_list<uint8_t>{7} : std::initializer_list<uint8_t>{7, 7, 7});
    // Two separate rectangles share the error rows.
    cv.Select(3, 2, 17, 12);
    // This area shares columns 10 to 17 with the first, so error left there reaches it. The mask
    // is written directly, so the region has to be updated before the image gets the selection.
    for (int y = 15; y <= 27; ++y) std::memset(cv.sel.Pointer() + y * cv.sel.Stride() + 10, 255, 25);
    cv.sel.UpdateSelectionRegion();
    cv.img.SetSelection(&cv.sel);
    ASSERT_GE(cv.img.DealRects().size(), 2u);
    const auto expected = DitherReference(cv.img, 2, 0, 33, 9, c0, c1);
    EXPECT_FALSE(cv.img.FillGradient(2, 0, 33, 9, colors, kEnds, 0, 0, 255, false, true, true, 4));
    EXPECT_EQ(cv.Bytes(), expected) << bits << "-bit";
  }
}

TEST(GradientDiamond, PolygonAboutTheStart) {
  Canvas cv(201, 201, 24);
  cv.FillAll({9, 9, 9});
  Draw(cv, 4, 100, 100, 150, 100);
  EXPECT_EQ(*cv.At(100, 100), 255);
  // Inside the diamond the horizontal and vertical distances add up to less than about 50. (140,
  // 140) adds up to 80, and a corner such as (150, 100) already has the first colour.
  for (auto [x, y] : {std::pair{150, 100}, {100, 150}, {50, 100}, {100, 50}, {0, 0}, {140, 140}, {151, 100}})
    EXPECT_EQ(*cv.At(x, y), 0) << x << "," << y;
  // Halfway to a corner: position 0.5 gives 127.5, rounded to even.
  EXPECT_EQ(*cv.At(125, 100), 128);
  // The corners step by 2 x 3.14159 / n, so the other half-way points lie a hair
  // further out.
  EXPECT_EQ(*cv.At(100, 75), 127);
  cv.ExpectOneStep("菱形渐变");

  Canvas inverted(201, 201, 24);
  Draw(inverted, 4, 100, 100, 150, 100, kBlackWhite, kEnds, 255, true);
  EXPECT_EQ(*inverted.At(100, 100), 0);
  EXPECT_EQ(*inverted.At(0, 0), 255);

  // Three corners with the end below the start: the triangle points down. Corner
  // counts outside 3..32 are kept within that range.
  for (int32_t corners : {3, 2, -5}) {
    Canvas tri(201, 201, 24);
    // One corner is at (100, 150), and the opposite side runs 25 above the centre, half the
    // radius, near row 75. So row 80 is inside and row 70 outside. Counts 2 and -5 become 3 and
    // give the same triangle.
    Draw(tri, 4, 100, 100, 100, 150, kBlackWhite, kEnds, 255, false, true, corners);
    EXPECT_GT(*tri.At(100, 140), 0) << corners;
    EXPECT_GT(*tri.At(100, 80), 0) << corners;
    EXPECT_EQ(*tri.At(100, 70), 0) << corners;
  }
}

// Large images are painted in bands of rows on several threads: every row must come
// out as the same row drawn alone.
TEST(GradientBands, RowsMatchRowsDrawnAlone) {
  for (int32_t kind : {0, 4}) {
    Canvas big(1100, 1000, 24);
    big.FillAll({10, 20, 30});
    Draw(big, kind, 300, 400, 900, 650, kBlackWhite, kEnds, 200, false, true, 6);
    for (int32_t y : {0, 333, 400, 777, 999}) {
      Canvas row(1100, 1, 24);
      row.FillAll({10, 20, 30});
      // Moving the drag up by y puts the single row where row y lies in the large image. Opacity
      // 200 over a coloured ground makes the mixing part of the comparison.
      Draw(row, kind, 300, 400 - y, 900, 650 - y, kBlackWhite, kEnds, 200, false, true, 6);
      ASSERT_EQ(0, std::memcmp(big.At(0, y), row.At(0, 0), 1100 * 3)) << "kind " << kind << " row " << y;
    }
  }
}

TEST(GradientDiamond, FarAwayCornersStayExact) {
  Canvas cv(20, 20, 24);
  // The corner distance is about 2830000000, beyond a signed 32-bit integer, while no pixel is
  // more than 15 from the centre.
  Draw(cv, 4, 10, 10, 2000000000, 2000000000);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(*cv.At(x, y), 255) << x << "," << y;  // all near the centre
}

TEST(GradientDiamond, OpacityGrayAndUnusedSwitches) {
  Canvas none(50, 50, 24);
  none.FillAll({1, 2, 3});
  const auto before = none.Bytes();
  Draw(none, 4, 25, 25, 40, 25, kBlackWhite, kEnds, 0);
  EXPECT_EQ(none.Bytes(), before);

  Canvas rgb(60, 60, 24), gray(60, 60, 8);
  rgb.Select(13, 7, 50, 55);
  gray.Select(13, 7, 50, 55);
  const std::vector<int32_t> colors = {int32_t(0xFF102030), int32_t(0xFFF0A050), int32_t(0xFF00FF00)};
  const std::vector<float> positions = {0.0f, 0.4f, 1.0f};
  Draw(rgb, 4, 30, 30, 55, 40, colors, positions, 255, false, true, 5);
  // Dithering is on and stop alpha off here, the reverse of the colour call, yet the results must
  // agree: with opaque stops neither switch alters a diamond. The grey is expected to equal the
  // one computed from the finished colour bytes.
  EXPECT_FALSE(gray.img.FillGradient(30, 30, 55, 40, colors, positions, 4, 0, 255, false, true, false, 5));
  for (int y = 7; y <= 55; ++y)
    for (int x = 13; x <= 50; ++x) {
      const uint8_t* p = rgb.At(x, y);
      ASSERT_EQ(*gray.At(x, y), (p[2] + 2 * p[1] + p[0]) / 4) << x << "," << y;
    }
  EXPECT_EQ(*gray.At(12, 30), 0);  // not selected
}

}  // namespace
