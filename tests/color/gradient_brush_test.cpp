/*
 * Checks gradient colours from single lookups up to drawn pixels. PresetBlend turns a position
 * into an ARGB colour, while the line and path brushes first turn a point into a position or scale
 * and then colour it through the blend they were given. The fill test draws a line brush through a
 * GpGraphics on a Dc into a 24-bit section and reads the bytes back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/gp_gradient_brush.h"

namespace {

using platform::PresetBlend;

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kClear = 0x00000000;

TEST(GradientBrushBlend, InterpolatesAndKeepsHardSteps) {
  const PresetBlend b({kRed, kBlue, kRed}, {0.0f, 0.5f, 1.0f});
  EXPECT_EQ(b.ColorAt(0.0), kRed);
  EXPECT_EQ(b.ColorAt(0.25), 0xFF800080u);  // 127.5 and 127.5 go to 128
  EXPECT_EQ(b.ColorAt(0.5), kBlue);
  EXPECT_EQ(b.ColorAt(1.0), kRed);
  // Equal positions: a step, not a blend.
  const PresetBlend step({kRed, kRed, kBlue, kBlue}, {0.0f, 0.5f, 0.5f, 1.0f});
  EXPECT_EQ(step.ColorAt(0.4999), kRed);
  EXPECT_EQ(step.ColorAt(0.5), kBlue);
  // Positions beyond the ends or out of order still colour every point.
  const PresetBlend wide({kRed, kBlue}, {0.2f, 1.0026f});
  // 0.1 lies before the first stop and 1.5 after the last, so the end colours carry on outwards.
  EXPECT_EQ(wide.ColorAt(0.1), kRed);
  EXPECT_EQ(wide.ColorAt(1.5), kBlue);
  const PresetBlend unsorted({kRed, kClear, kBlue}, {0.0f, 0.8f, 0.3f});
  // 0.9 is beyond all three positions, and the stop listed last wins, not the one with the highest
  // position (kClear at 0.8).
  EXPECT_EQ(unsorted.ColorAt(0.9), kBlue);
  EXPECT_EQ(PresetBlend().ColorAt(0.5), 0u);
}

TEST(GradientBrushLine, WrapModesAndPerpendicularBands) {
  using platform::LineGradientBrush;
  namespace W = platform::WrapMode;
  const LineGradientBrush flip(0, 0, 10, 0, W::TileFlipXY), tile(0, 0, 10, 0, W::Tile), clamp(0, 0, 10, 0, W::Clamp);
  EXPECT_DOUBLE_EQ(flip.PositionAt(5, 99), 0.5);
  // 13 / 10 = 1.3 mirrors to 2 - 1.3 = 0.7, and -0.3 mirrors to 0.3.
  EXPECT_DOUBLE_EQ(flip.PositionAt(13, 0), 0.7);
  EXPECT_DOUBLE_EQ(flip.PositionAt(-3, 0), 0.3);
  // Tile repeats instead of mirroring, so 1.3 becomes 0.3; the tolerance allows for the rounding
  // of the subtraction.
  EXPECT_NEAR(tile.PositionAt(13, 0), 0.3, 1e-12);
  EXPECT_DOUBLE_EQ(clamp.PositionAt(13, 0), 1.0);
  const LineGradientBrush diagonal(0, 0, 10, 10, W::TileFlipXY);
  // The point is projected onto the line: (10 * 10 + 0 * 10) / 200 = 0.5.
  EXPECT_DOUBLE_EQ(diagonal.PositionAt(10, 0), 0.5);
  EXPECT_DOUBLE_EQ(diagonal.PositionAt(0, 10), 0.5);
}

TEST(GradientBrushLine, FillBlendsOverTheBitmapByAlpha) {
  auto section = platform::DibSection::Create(6, 2, 24);
  ASSERT_TRUE(section);
  platform::Dc dc;
  dc.Select(section.get());
  dc.FillRect({0, 0, 6, 2}, 0xFFFFFF);
  platform::GpGraphics g(&dc);
  platform::LineGradientBrush brush(0, 0, 4, 0, platform::WrapMode::TileFlipXY);
  brush.SetPresetBlend(PresetBlend({0xFF000000, 0x00000000}, {0.0f, 1.0f}));
  // Covers x = 0 to 4. A painted x = 5 would mirror 1.25 to 0.75 and give about 191, so the white
  // there proves where the fill stops.
  ASSERT_TRUE(platform::FillRectangleWithGradient(g, brush, 0, 0, 5, 1));
  const uint8_t* row = section->Bits();
  // Alpha 255, 191 (190.75 rounded), 128, 64, 0 over white.
  const int expected[6] = {0, 64, 127, 191, 255, 255};
  // Black over white keeps the three channels equal, so one byte per pixel is enough.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(row[x * 3], expected[x]) << x;
  EXPECT_EQ(section->Bits()[section->Stride()], 255);  // second row not covered
}

TEST(GradientBrushPath, ScaleFromCentreToOutline) {
  const platform::GpPointF square[4] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
  platform::PathGradientBrush brush(square, 4);
  EXPECT_NEAR(brush.CenterX(), 0, 1e-12);
  EXPECT_NEAR(brush.CenterY(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(brush.ScaleAt(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(brush.ScaleAt(5, 0), 0.5);
  // The outline is |x| + |y| = 10, so (3, 2) lies at 5 / 10.
  EXPECT_DOUBLE_EQ(brush.ScaleAt(3, 2), 0.5);
  EXPECT_DOUBLE_EQ(brush.ScaleAt(0, -10), 1.0);
  // Within the bounding box, but 8 + 8 is more than 10.
  EXPECT_FALSE(brush.Inside(8, 8));
  brush.SetPresetBlend(PresetBlend({kRed, kBlue}, {0.0f, 1.0f}));
  // Blend positions run from the outline inwards: scale 0 at the centre takes the colour at
  // position 1.
  EXPECT_EQ(brush.ColorAt(0, 0), kBlue);
  EXPECT_EQ(brush.ColorAt(10, 0), kRed);
  uint32_t row[3];
  // Both ends count, so x = 9, 10 and 11 fill three entries; 11 is outside and gets the colour
  // passed in.
  brush.ColorRow(0, 9, 11, kClear, row);
  EXPECT_EQ(row[2], kClear);
  const platform::GpPointF line[3] = {{0, 0}, {1, 1}, {2, 2}};
  // Points on one line enclose no area, so even a point on that line is not inside.
  EXPECT_FALSE(platform::PathGradientBrush(line, 3).Inside(1, 1));
}

}  // namespace
