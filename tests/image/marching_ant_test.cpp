/*
 * Checks the moving dashed outline of a selection, from its geometry to the painted pixels. A
 * region is held in image pixels; its outline is scaled by the zoom factor and painted through one
 * of eight 8 x 8 pattern brushes, and stepping the brush index makes the dashes move. The start
 * position and the two colours come from the global AppSettings, so they have to be set before the
 * object that reads them is made or paints. The last test exercises the region fills underneath on
 * 8-bit and 1-bit sections.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "settings/app_settings.h"
#include "image/selection/cmarching_ant.h"
#include "platform/dib_section.h"
#include "platform/region_paint.h"

namespace {

using platform::Rect;
using platform::Region;

std::vector<uint8_t> Rows(const platform::PatternBrush& b) { return {b.Rows, b.Rows + 8}; }

class MarchingAntTest : public ::testing::Test {
 protected:
  // The settings are static and outlive a test, so they are reset on both sides: a colour or start
  // position set in one test would otherwise reach the next.
  void SetUp() override { AppSettings::ResetToDefaults(); }
  void TearDown() override { AppSettings::ResetToDefaults(); }
};

TEST_F(MarchingAntTest, ZoomRoundsLeftAndBottomOutwards) {
  auto zoomed = CMarchingAnt::ZoomRegion(Region(Rect{1, 1, 3, 3}), 2, 2, 0, 0);
  ASSERT_TRUE(zoomed);
  EXPECT_EQ(zoomed->Rects(), (std::vector<Rect>{{2, 2, 6, 6}}));
  // The numbers fit left - 0.5 and bottom + 0.5, each rounded to nearest with halves to even: 3
  // gives 2.5 and so 2, 5 gives 5.5 and so 6. At zoom 2 above, 2 and 6 give 1.5 and 6.5 and stay 2
  // and 6.
  zoomed = CMarchingAnt::ZoomRegion(Region(Rect{3, 3, 5, 5}), 1, 1, 10, -1);
  EXPECT_EQ(zoomed->Rects(), (std::vector<Rect>{{12, 2, 15, 5}})) << "(2, 3, 5, 6) moved by (10, -1)";
  // Shrunk rectangles overlap or vanish; the result is still a proper region.
  const Region two = Region::FromRects({{0, 0, 1, 1}, {1, 1, 2, 2}, {5, 0, 6, 1}});
  zoomed = CMarchingAnt::ZoomRegion(two, 0.25, 0.25, 0, 0);
  EXPECT_EQ(zoomed->Rects(), (std::vector<Rect>{{1, 0, 2, 1}})) << "the first two collapse";
  EXPECT_TRUE(CMarchingAnt::ZoomRegion(Region(), 3, 3, 0, 0)->IsEmpty());
  EXPECT_FALSE(CMarchingAnt::ZoomRegion(Region(Rect{0, 0, 100, 100}), 1e9, 1e9, 0, 0)->IsEmpty())
      << "edges beyond the 32-bit range are held at its ends";
}

TEST_F(MarchingAntTest, OutlineIsPixelsWithADiagonalNeighbourOutside) {
  Region outline;
  CMarchingAnt::GetOutlineRegion(Region(Rect{0, 0, 3, 3}), outline);
  EXPECT_EQ(outline, Region::FromRects({{0, 0, 3, 1}, {0, 1, 1, 2}, {2, 1, 3, 2}, {0, 2, 3, 3}}));
  // The region from the call before is passed in again: the result replaces what it held and is
  // not added to it.
  CMarchingAnt::GetOutlineRegion(Region(Rect{4, 4, 5, 5}), outline);
  EXPECT_EQ(outline.Rects(), (std::vector<Rect>{{4, 4, 5, 5}}));
  // A plus sign: its centre has all four diagonal neighbours outside.
  CMarchingAnt::GetOutlineRegion(Region::FromRects({{1, 0, 2, 3}, {0, 1, 3, 2}}), outline);
  // The four direct neighbours of the centre are inside, so a test of those alone would leave it
  // out of the outline.
  EXPECT_TRUE(outline.Contains(1, 1));
}

TEST_F(MarchingAntTest, BrushFramesFollowTheStartCorner) {
  std::array<platform::PatternBrush, 8> b;
  // A row is the one above it turned by one bit, which makes slanted stripes: 240 = 11110000, then
  // 120 = 01111000. Here frame 1 is frame 0 moved up a row, the first row going round to the end.
  // Start 1 moves the rows down instead, and start 3 turns the bits the other way.
  CMarchingAnt::CreateAntBrushes(2, b);
  EXPECT_EQ(Rows(b[0]), (std::vector<uint8_t>{240, 120, 60, 30, 15, 135, 195, 225}));
  EXPECT_EQ(Rows(b[1]), (std::vector<uint8_t>{120, 60, 30, 15, 135, 195, 225, 240}));
  CMarchingAnt::CreateAntBrushes(1, b);
  EXPECT_EQ(Rows(b[1]), (std::vector<uint8_t>{225, 240, 120, 60, 30, 15, 135, 195}));
  CMarchingAnt::CreateAntBrushes(3, b);
  EXPECT_EQ(Rows(b[0]), (std::vector<uint8_t>{225, 195, 135, 15, 30, 60, 120, 240}));
  EXPECT_EQ(Rows(b[1]), (std::vector<uint8_t>{195, 135, 15, 30, 60, 120, 240, 225}));

  AppSettings::MarchingAntStartPos = 2;
  CMarchingAnt ant;
  EXPECT_EQ(ant.StartPosition(), 2);
  EXPECT_EQ(Rows(ant.Brush(1))[0], 120);
  // A new start position rebuilds the brushes at once; no new object or rotation is needed.
  ant.SetStartPosition(0);
  EXPECT_EQ(Rows(ant.Brush(1)), (std::vector<uint8_t>{240, 225, 195, 135, 15, 30, 60, 120}));
  for (int i = 0; i < 8; ++i) ant.RotateBrush();
  EXPECT_EQ(ant.BrushIndex(), 0);
  ant.RotateBrush();
  EXPECT_EQ(ant.BrushIndex(), 1);
}

TEST_F(MarchingAntTest, RegionStateAndScale) {
  CMarchingAnt ant;
  EXPECT_EQ(ant.ScaleFactor(), 1.0);
  EXPECT_TRUE(ant.IsEmptyRgn());
  ant.SetMarchingAntRegion(std::nullopt);
  EXPECT_TRUE(ant.IsEmptyRgn());
  ant.SetMarchingAntRegion(Region());
  EXPECT_FALSE(ant.IsEmptyRgn()) << "an empty region is still held";

  ant.SetMarchingAntRegion(Region(Rect{1, 1, 3, 3}));
  ant.SetScaleFactor(2);
  ASSERT_TRUE(ant.ScaledOutline());
  EXPECT_EQ(ant.ScaledOutline()->Bounds(), (Rect{2, 2, 6, 6}));
  // The offset counts image pixels, so at scale 2 a move by 1 shifts the scaled outline by 2, from
  // 2 to 4.
  ant.Offset(1, 0);
  EXPECT_EQ(ant.GetMarchingAntRegion()->Bounds(), (Rect{2, 1, 4, 3}));
  EXPECT_EQ(ant.ScaledOutline()->Bounds(), (Rect{4, 2, 8, 6}));
  for (const double v : {0.0, -3.0}) {
    ant.SetScaleFactor(v);
    EXPECT_EQ(ant.ScaleFactor(), 0.001);
  }

  ant.SetVisible(true);
  ant.Clear();
  EXPECT_TRUE(ant.IsEmptyRgn());
  EXPECT_FALSE(ant.Visible());
  EXPECT_EQ(ant.ScaledOutline(), nullptr);
  ant.Offset(3, 3);  // nothing to move
  EXPECT_TRUE(ant.IsEmptyRgn());

  ant.Init(4, 4);
  ant.SetScaleFactor(1);
  ant.SetMarchingAntRegion(Region(Rect{2, 2, 10, 10}));
  EXPECT_EQ(ant.GetMarchingAntRegion()->Bounds(), (Rect{2, 2, 4, 4})) << "clipped by Init's rectangle";
}

class MarchingAntPaintTest : public MarchingAntTest {
 protected:
  void Make(int bits) {
    section = platform::DibSection::Create(16, 10, bits);
    ASSERT_TRUE(section);
    dc.Select(section.get());
  }
  // Members are destroyed in reverse order, so the dc goes first, while the section selected into
  // it still exists. Keep this order.
  std::unique_ptr<platform::DibSection> section;
  platform::Dc dc;
};

TEST_F(MarchingAntPaintTest, PaintsTheOutlineWithThePatternAnchoredAtTheOrigin) {
  Make(32);
  std::fill_n(section->Bits(), section->ByteSize(), uint8_t(0x77));
  AppSettings::MarchingAntColorOne = platform::Rgb(255, 0, 0);
  AppSettings::MarchingAntColorTwo = platform::Rgb(0, 0, 255);
  CMarchingAnt ant;  // start position 0: frame 0 is 225, 195, ...
  ant.SetMarchingAntRegion(Region(Rect{0, 0, 4, 4}));
  dc.SetBkColor(0x123456);
  dc.SetTextColor(0x654321);
  ant.PaintToDC(dc, 5, 2, false);
  EXPECT_EQ(section->Bits()[(3 * 16 + 6) * 4], 0x77) << "hidden ants paint nothing";

  ant.SetVisible(true);
  ant.PaintToDC(dc, 5, 2, false);
  EXPECT_EQ(dc.BkColor(), 0x123456);
  EXPECT_EQ(dc.TextColor(), 0x654321);
  auto pixel = [&](int x, int y) { return section->Bits() + (y * 16 + x) * 4; };
  // Row 4 of the pattern is 30 = 00011110: x = 8 takes its leftmost bit (clear); row 2
  // is 135 = 10000111, where x = 5 takes a set bit.
  const uint8_t* clear = pixel(8, 4);
  // Bytes lie as blue, green, red, and the fourth is written as 0. A clear bit takes colour two
  // (blue), a set bit colour one (red).
  EXPECT_EQ((std::vector<uint8_t>{clear[0], clear[1], clear[2], clear[3]}), (std::vector<uint8_t>{255, 0, 0, 0}));
  const uint8_t* set = pixel(5, 2);
  EXPECT_EQ((std::vector<uint8_t>{set[0], set[1], set[2], set[3]}), (std::vector<uint8_t>{0, 0, 255, 0}));
  EXPECT_EQ(pixel(6, 3)[0], 0x77) << "inside the outline";
  EXPECT_EQ(pixel(4, 2)[0], 0x77) << "outside the region";
  EXPECT_EQ(ant.BrushIndex(), 0) << "the caller rotates";
}

TEST_F(MarchingAntPaintTest, RegionFillsOnGreyAndPaletteSections) {
  Make(8);
  const platform::RgbQuad grey[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  section->SetColorTable(0, 2, grey);
  // Neither colour is in the table: 250 lands on the white entry 1 and 10 on the black entry 0.
  dc.SetBkColor(platform::Rgb(250, 250, 250));
  dc.SetTextColor(platform::Rgb(10, 10, 10));
  platform::PatternBrush brush;
  brush.Rows[1] = 0x80;
  platform::FillRgn(dc, Region(Rect{-4, 1, 9, 2}), brush);
  EXPECT_EQ(section->Bits()[16 * 1 + 0], 1) << "bit 7 of row 1 is set: the background colour";
  EXPECT_EQ(section->Bits()[16 * 1 + 8], 1) << "the pattern repeats every eight pixels";
  EXPECT_EQ(section->Bits()[16 * 1 + 1], 0);
  EXPECT_EQ(section->Bits()[16 * 1 + 9], 0) << "the region ends there";

  Make(1);
  platform::FillRgn(dc, Region(Rect{0, 0, 16, 10}), platform::Rgb(255, 255, 255));
  EXPECT_EQ(section->Bits()[0], 0x00) << "a fresh 1-bit section's table is black only";
  // Inverting flips the index bits, not the colours, so it shows even while both table entries are
  // black: four pixels give 0xF0.
  platform::InvertRect(dc, {0, 0, 4, 1});
  EXPECT_EQ(section->Bits()[0], 0xF0);
}

}  // namespace
