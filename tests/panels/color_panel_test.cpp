/*
 * Tests the colour panel in two layers: the ColorModel functions that convert between slider
 * markers, channel values and colours and draw the strips, and then the live panel built by a test
 * rig. Panel and tests share the colours through AppSettings: an edit in the panel writes the
 * selected foreground or background colour there. A colour the test writes there itself reaches
 * the panel through RefreshColorPanel, so that call has to follow the assignment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <QLabel>
#include <QMenu>

#include <QLineEdit>

#include "controls/text_box.h"
#include "panels/color_panel/color_model.h"
#include "tool_box_test_host.h"

namespace {

namespace CM = panels::ColorModel;
namespace S = AppSettings;

TEST(ColorModel, MarkerAndValueTables) {
  struct Case {
    int32_t Model, Row, Marker, Value;
  };
  // value of marker p, and (where it maps back) the marker of that value.
  const Case cases[] = {{CM::Rgb, 0, 96, 255},  {CM::Rgb, 0, 0, 0},     {CM::Rgb, 2, 48, 127},
                        {CM::Gray, 0, 0, 255},  {CM::Gray, 0, 48, 128}, {CM::Gray, 0, 96, 0},
                        {CM::Hsb, 0, 96, 360},  {CM::Hsb, 0, 48, 180},  {CM::Hsb, 1, 96, 100},
                        {CM::Lab, 0, 96, 100},  {CM::Lab, 1, 48, -1},   {CM::Lab, 2, 0, -128},
                        {CM::Lab, 2, 96, 127}};
  for (const Case& c : cases) EXPECT_EQ(CM::ValueOfMarker(c.Model, c.Row, c.Marker), c.Value) << c.Model << c.Row;
  EXPECT_EQ(CM::ValueOfMarker(CM::Rgb, 0, 500), 255);  // the marker stops at 96
  EXPECT_EQ(CM::ValueOfMarker(CM::Rgb, 0, -9), 0);
  // The way back rounds to the nearest marker: 128 * 96 / 255 = 48.2 gives 48. Value 0 therefore
  // lands on the marker whose own value is -1, and the two functions are not exact inverses.
  EXPECT_EQ(CM::MarkerOfValue(CM::Lab, 1, 0), 48);
  EXPECT_EQ(CM::MarkerOfValue(CM::Gray, 0, 128), 48);
  EXPECT_EQ(CM::MarkerOfValue(CM::Gray, 0, 255), 0);
  EXPECT_EQ(CM::MarkerOfValue(CM::Rgb, 1, 255), 96);
  EXPECT_EQ(CM::MarkerOfValue(CM::Hsb, 0, 240), 64);
}

TEST(ColorModel, GrayLevel) {
  struct Case {
    int32_t R, G, B, Level;
  };
  // Equal channels keep their level. The pure colours give 147 + 206 + 79 = 432, not 255, so the
  // result is not a plain weighted sum of the channel values.
  for (const Case c : {Case{255, 0, 0, 147}, {0, 255, 0, 206}, {0, 0, 255, 79}, {128, 128, 128, 128},
                       {200, 100, 50, 137}, {255, 255, 255, 255}, {0, 0, 0, 0}})
    EXPECT_EQ(CM::RgbToGray22(c.R, c.G, c.B), c.Level);
}

TEST(ColorModel, HsbAndLabAgreeWithAnIndependentReference) {
  std::ifstream in(std::string(TL_FIXTURES_DIR) + "/color_panel_reference.txt");
  ASSERT_TRUE(in);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    int r, g, b;
    double h, sat, br, l, a, bb;
    // A row holds red, green and blue, then the expected HSB and Lab triples. The panel's values
    // are whole numbers and the reference has fractions, hence the tolerance of 1.
    s >> r >> g >> b >> h >> sat >> br >> l >> a >> bb;
    std::array<int32_t, 3> hsb{0, 0, 0}, lab{0, 0, 0};
    CM::ValuesOfColor(CM::Hsb, platform::Rgb(r, g, b), hsb);
    CM::ValuesOfColor(CM::Lab, platform::Rgb(r, g, b), lab);
    SCOPED_TRACE(line);
    EXPECT_LE(std::fabs(hsb[0] - h), 1.0);
    EXPECT_LE(std::fabs(hsb[1] - sat), 1.0);
    EXPECT_LE(std::fabs(hsb[2] - br), 1.0);
    EXPECT_LE(std::fabs(lab[0] - l), 1.0);
    EXPECT_LE(std::fabs(lab[1] - a), 1.0);
    EXPECT_LE(std::fabs(lab[2] - bb), 1.0);
    ++rows;
  }
  // Without this count a file with no data rows would pass, since the loop would compare nothing.
  EXPECT_EQ(rows, 9);
}

TEST(ColorModel, BarsAndStrips) {
  // The bar has columns 0 to 199, so column 100 is 255 * 100 / 199 = 128.1, which gives 128.
  EXPECT_EQ(CM::BlendColumn(0x000000, 0xFFFFFF, 100), platform::Rgb(128, 128, 128));
  EXPECT_EQ(CM::BlendColumn(0x000000, 0xFFFFFF, 199), 0xFFFFFF);
  EXPECT_EQ(CM::BlendColumn(0x000000, 0xFFFFFF, 0), 0);
  // Hue 360 at the strip's right end is the colour of hue 0.
  EXPECT_EQ(CM::StripColumn(CM::Hsb, 0, 96, {}), CM::StripColumn(CM::Hsb, 0, 0, {}));
  EXPECT_EQ(CM::StripColumn(CM::Hsb, 0, 0, {}), platform::Rgb(255, 0, 0));

  const QImage gray = CM::SpectrumPicture(2);
  // The grey ramp runs from column 1 to 190 and is not linear: a straight ramp would give about 66
  // at column 50, not 101.
  for (auto [column, level] : {std::pair{1, 0}, {50, 101}, {100, 165}, {150, 217}, {189, 254}, {190, 255}})
    EXPECT_EQ(qRed(gray.pixel(column, 8)), level) << column;
  const QImage rgb = CM::SpectrumPicture(0);
  EXPECT_EQ(rgb.pixel(1, 8), qRgb(255, 0, 0));
  EXPECT_EQ(rgb.pixel(64, 8), qRgb(0, 255, 0));
  EXPECT_EQ(rgb.pixel(127, 8), qRgb(0, 0, 255));
  // Columns 0 and 199 belong to the grey frame. Column 195 lies in the area beside the colours,
  // white in its upper part and black in its lower.
  EXPECT_EQ(rgb.pixel(0, 5), qRgb(178, 178, 178));
  EXPECT_EQ(rgb.pixel(199, 5), qRgb(228, 228, 228));
  EXPECT_EQ(rgb.pixel(195, 3), qRgb(255, 255, 255));
  EXPECT_EQ(rgb.pixel(195, 12), qRgb(0, 0, 0));
  const QImage print = CM::SpectrumPicture(1);
  EXPECT_EQ(print.pixel(1, 8), qRgb(230, 0, 19));
  EXPECT_EQ(print.pixel(95, 8), qRgb(0, 161, 233));
}

class ColorPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are static, so they are set anew before the rig creates the panel; otherwise a
    // colour or model chosen by an earlier test would carry over.
    S::ColorPanelColorType = 1;
    S::ColorPanelSpectrumType = 0;
    S::ColorPanelForeColorSelected = true;
    S::SystemForeColor = 0;
    S::SystemBackColor = 0xFFFFFF;
    rig = std::make_unique<test::UpperPanelsRig>();
    P().ConfigureColorSliders();
    P().RefreshColorPanel(false);
  }
  panels::ColorPanel& P() { return rig->colors; }
  // Menu items 0 to 3 select the colour model, in the order gray, RGB, HSB, Lab.
  void Model(int m) { P().MenuClick(m); }
  std::unique_ptr<test::UpperPanelsRig> rig;
};

TEST_F(ColorPanelTest, DraggingAndTypingEditTheForegroundColour) {
  // The press lies far beyond the strip, so the marker stops at 96 and red becomes 255.
  P().SliderPress(0, 4 + 500);
  P().SliderRelease();
  EXPECT_EQ(P().Markers()[0], 96);
  EXPECT_EQ(S::SystemForeColor, platform::Rgb(255, 0, 0));
  EXPECT_EQ(P().ValueBox(0)->Text(), "255");

  P().ValueBox(1)->SetText("300");  // out of range: nothing until the box is left
  EXPECT_EQ(S::SystemForeColor, platform::Rgb(255, 0, 0));
  P().ValueBox(0)->EditWindow()->setText("");  // typed empty: 0 at once
  EXPECT_EQ(S::SystemForeColor, 0);
  P().ValueBox(0)->SetText("255");
  P().ValueBox(2)->SetText("128");
  // Green is still 0 because the 300 in its box was not taken over.
  EXPECT_EQ(S::SystemForeColor, platform::Rgb(255, 0, 128));
  EXPECT_EQ(P().Markers()[2], 48);

  P().ValueBox(0)->SetText("255");
  // The wheel moves the value by one and stops at the end of the range, so 255 stays 255 going up.
  P().ValueWheel(0, true);
  EXPECT_EQ(P().ValueBox(0)->Text(), "255");
  P().ValueWheel(0, false);
  EXPECT_EQ(P().ValueBox(0)->Text(), "254");
}

TEST_F(ColorPanelTest, ModelsConfigureTheirRows) {
  Model(0);
  EXPECT_EQ(P().RowLabel(0)->text(), QStringLiteral("K"));
  EXPECT_TRUE(P().ValueBox(1)->isHidden());
  S::SystemForeColor = 0xFFFFFF;
  P().RefreshColorPanel(false);
  EXPECT_EQ(P().ValueBox(0)->Text(), "255");
  // White sits at marker 0 because the gray strip runs from white to black.
  EXPECT_EQ(P().Markers()[0], 0);

  Model(2);
  EXPECT_FALSE(P().ValueBox(1)->isHidden());
  EXPECT_EQ(P().UnitLabel(0)->text(), QStringLiteral("o"));
  EXPECT_EQ(P().UnitLabel(1)->text(), QStringLiteral("%"));
  S::SystemForeColor = platform::Rgb(0, 0, 255);
  P().RefreshColorPanel(false);
  S::SystemForeColor = 0xFFFFFF;  // white after blue keeps the hue
  P().RefreshColorPanel(false);
  EXPECT_EQ(P().Values(), (std::array<int32_t, 3>{240, 0, 100}));
  S::SystemForeColor = platform::Rgb(200, 100, 50);
  P().RefreshColorPanel(false);
  // Worked out: hue 60 * (100 - 50) / 150 = 20, saturation 150 / 200 = 75 %, brightness 200 / 255
  // = 78 %.
  EXPECT_EQ(P().Values(), (std::array<int32_t, 3>{20, 75, 78}));

  Model(3);
  const COLORREF before = S::SystemForeColor;
  P().ValueBox(1)->EditWindow()->setText("-");  // a lone sign changes nothing
  EXPECT_EQ(S::SystemForeColor, before);
  P().ValueBox(1)->SetText("0");
  EXPECT_EQ(P().Markers()[1], 48);
  P().ValueBox(1)->EditWindow()->setText("");
  // An emptied box means the low end of its row, which is -128 here and 0 in the RGB rows.
  EXPECT_EQ(P().Values()[1], -128);
}

TEST_F(ColorPanelTest, PatchesSpectrumAndBlendBar) {
  P().PatchClick(false);  // selects the background only
  EXPECT_FALSE(S::ColorPanelForeColorSelected);
  EXPECT_TRUE(rig->host.pickerCaptions.empty());
  // The rig's host answers for the colour picker, so no dialog has to be operated.
  rig->host.pickerAnswer = platform::Rgb(1, 2, 3);
  P().PatchClick(false);  // a second click opens the picker
  EXPECT_EQ(rig->host.pickerCaptions, std::vector<std::string>{"选择背景色"});
  EXPECT_EQ(S::SystemBackColor, platform::Rgb(1, 2, 3));

  // Item 8 turns the spectrum into a blend bar from the foreground to the background colour.
  P().MenuClick(8);
  S::SystemForeColor = 0;
  S::SystemBackColor = 0xFFFFFF;
  P().RefreshColorPanel(false);
  EXPECT_EQ(P().Spectrum()->Backing().pixel(100, 8), qRgb(128, 128, 128));
  // The fractions are cut, so this reads pixel (100, 8). The background is still selected from the
  // clicks above and takes the colour 128; the bar then ends there, and column 198 is 128 * 198 /
  // 199 = 127.4, so 127.
  P().SpectrumPick(100.5, 8.2);  // edits the background, and so the bar
  EXPECT_EQ(S::SystemBackColor, platform::Rgb(128, 128, 128));
  EXPECT_EQ(P().Spectrum()->Backing().pixel(198, 8), qRgb(127, 127, 127) | 0xFF000000u);
  P().SpectrumPick(0, 8);  // the frame is no colour
  EXPECT_EQ(S::SystemBackColor, platform::Rgb(128, 128, 128));
}

}  // namespace
