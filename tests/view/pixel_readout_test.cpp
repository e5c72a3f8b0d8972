// The info page's read-outs: label texts by pixel format, colour model and place,
// colour values against another colour library, sampling at other zooms.

#include "canvas_fixture.h"
#include "image/cimage.h"
#include "view/surface_widget.h"
#include "image/pixel_format.h"
#include "view/pixel_readout.h"

namespace {

using Labels = std::array<std::optional<std::string>, 4>;
// Checks the texts of the info page in two layers. ReadoutLabels is first called alone with
// hand-made samples, for the wording by format and colour model and for the colour values. The
// Readouts fixture then joins a canvas to a recording host; its tests place the pointer, by
// ShowPixelInfo or a mouse event, or change the selection, and read back what the host was given.
// Tests that depend on a certain colour model set it in AppSettings before the pointer moves.
const std::nullopt_t none = std::nullopt;

// A slot without a value and one with empty text are different results: for 24 bits the fourth
// slot is empty text in model 1 but absent in model 2.
struct ReadoutCase {
  int32_t Format, Model;
  bool Inside;
  Labels Expected;
};

TEST(PixelReadout, LabelsByFormatModelAndPlace) {
  // The pixel (255, 0, 0) with index or alpha 17 and ink 42%.
  const std::vector<ReadoutCase> cases = {
      {PixelFormat24bppRGB, 0, true, {"K:     42%", none, none, none}},
      {PixelFormat24bppRGB, 0, false, {"K:     ", none, none, none}},
      {PixelFormat24bppRGB, 1, true, {"R:     255", "G:     0", "B:     0", ""}},
      {PixelFormat8bppGray, 1, true, {"R:     255", "G:     0", "B:     0", ""}},
      {PixelFormat1bppIndexed, 1, true, {"R:     255", "G:     0", "B:     0", ""}},
      {PixelFormat8bppIndexed, 1, true, {"R:     255", "G:     0", "B:     0", "Idx:   17"}},
      {PixelFormat4bppIndexed, 1, true, {"R:     255", "G:     0", "B:     0", "Idx:   17"}},
      {PixelFormat32bppARGB, 1, true, {"R:     255", "G:     0", "B:     0", "A:     17"}},
      {PixelFormat32bppARGB, 1, false, {"R:     ", "G:     ", "B:     ", "A:     "}},
      {PixelFormat32bppARGB, 2, true, {"R:     255", "G:     0", "B:     0", none}},
      {PixelFormat24bppRGB, 2, false, {"R:     ", "G:     ", "B:     ", none}},
      {PixelFormat24bppRGB, 3, true, {"H:     0", "S:     100", "B:     100", none}},
      {PixelFormat24bppRGB, 3, false, {"H:     ", "S:     ", "B:     ", none}},
      {PixelFormat24bppRGB, 4, true, {"C:     0", "M:     100", "Y:     100", "K:     0"}},
      {PixelFormat8bppIndexed, 4, false, {"C:     ", "M:     ", "Y:     ", "K:     "}},
      {PixelFormat24bppRGB, 5, true, {"L:     53", "A:     80", "B:     67", none}},
      {PixelFormat24bppRGB, 5, false, {"L:     ", "A:     ", "B:     ", none}},
  };
  for (const ReadoutCase& c : cases) {
    // Index and alpha share one field. In model 1 the 17 appears as Idx for 4 and 8-bit indexed
    // formats, as A for 32 bits, and not at all for 24-bit, gray or 1-bit images. Outside the
    // image the prefixes stay without their values.
    view::PixelSample s{c.Inside, 255, 0, 0, 17, c.Format, 42};
    EXPECT_EQ(view::ReadoutLabels(c.Model, s), c.Expected) << "format " << c.Format << " model " << c.Model;
  }
  EXPECT_EQ(view::ReadoutText("Y:", -3), "Y:     -3");
}

TEST(PixelReadout, HsbAndLabAgreeWithAnotherColourLibrary) {
  // ImageMagick's HSB and L*a*b* (sRGB, D65) of the same colours, rounded.
  struct Fixture {
    int32_t Rgb[3], Hsb[3], Lab[3];
  };
  const Fixture fixtures[] = {
      {{255, 0, 0}, {0, 100, 100}, {53, 80, 67}},       {{0, 255, 0}, {120, 100, 100}, {88, -86, 83}},
      {{0, 0, 255}, {240, 100, 100}, {32, 79, -108}},   {{128, 128, 128}, {0, 0, 50}, {54, 0, 0}},
      {{200, 120, 40}, {30, 80, 78}, {58, 25, 54}},     {{12, 200, 180}, {174, 94, 78}, {73, -45, -2}},
      {{90, 30, 160}, {268, 81, 63}, {28, 52, -59}},    {{255, 255, 255}, {0, 0, 100}, {100, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},                {{250, 240, 10}, {57, 96, 98}, {93, -16, 90}},
  };
  // The value starts after the seven-character prefix. The label must be present, which holds for
  // the first three slots of models 3 and 5.
  auto value = [](const std::optional<std::string>& label) { return std::stoi(label->substr(7)); };
  for (const Fixture& f : fixtures) {
    const view::PixelSample s{true, f.Rgb[0], f.Rgb[1], f.Rgb[2], 0, PixelFormat24bppRGB, 0};
    const Labels hsb = view::ReadoutLabels(3, s), lab = view::ReadoutLabels(5, s);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(value(hsb[size_t(i)]), f.Hsb[i], 1) << f.Rgb[0] << "," << f.Rgb[1] << "," << f.Rgb[2];
      EXPECT_NEAR(value(lab[size_t(i)]), f.Lab[i], 1) << f.Rgb[0] << "," << f.Rgb[1] << "," << f.Rgb[2];
    }
  }
}

class Readouts : public test::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // With another page shown ShowPixelInfo writes nothing, so the tests start from this one.
    host.Page = ICanvasHost::kInfoPage;
    canvas->SetHost(&host);
  }
  void TearDown() override {
    // The host is a member of this class and is destroyed before the base part, so the canvas must
    // let go of it first.
    canvas->SetHost(nullptr);
    CanvasTest::TearDown();
  }
  // Pixel x of row 0 takes colour i of the list.
  void LoadColours(const std::vector<std::array<uint8_t, 3>>& rgb) {
    Load(int32_t(rgb.size()), 1, 24);
    for (size_t i = 0; i < rgb.size(); ++i) {
      // Pixels are stored blue, green, red. Only row 0 is written, so the stride isn't needed.
      // Nothing is redrawn afterwards, so the read-outs have to come from the image's bytes, not
      // the back buffer.
      uint8_t* p = canvas->Cimg->Pointer() + i * 3;
      p[0] = rgb[i][2];
      p[1] = rgb[i][1];
      p[2] = rgb[i][0];
    }
  }
  std::string Text(ICanvasHost::InfoLabel which, int32_t index = 0) const { return host.Text(which, index); }
  test::RecordingHost host;
};

using L = ICanvasHost::InfoLabel;

TEST_F(Readouts, GreyInkOfThePixelUnderThePointer) {
  AppSettings::SelectedModeOne = 0;
  LoadColours({{128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}});
  // Ink runs against brightness: black gives 100, white 0, and grey 128 gives 127 / 255, about 50.
  // Pure colours weigh differently, green 19 but blue 69.
  const int32_t expected[] = {50, 42, 19, 69, 100, 0};
  const view::CanvasGeometry& g = canvas->Geometry();
  // Only at zoom 1 is a view offset of x also image column x, which the loop relies on.
  ASSERT_EQ(g.ZoomFactor, 1.0);
  for (int32_t x = 0; x < 6; ++x) {
    canvas->ShowPixelInfo(g.PlacementX + x, g.PlacementY);
    EXPECT_EQ(Text(L::ColorModeOne), "K:     " + std::to_string(expected[x]) + "%");
    EXPECT_EQ(Text(L::PositionX), "X:     " + std::to_string(x));
    EXPECT_EQ(Text(L::PositionY), "Y:     0");
  }
  // The grey around the image: bare prefixes.
  canvas->ShowPixelInfo(g.PlacementX - 1, g.PlacementY);
  EXPECT_EQ(Text(L::ColorModeOne), "K:     ");
  EXPECT_EQ(Text(L::ColorModeTwo, 3), "K:     ");
  EXPECT_EQ(Text(L::PositionX), "X:     ");
  // Another page shown: nothing is written.
  host.Labels.clear();
  host.Page = ICanvasHost::kNavigatorPage;
  canvas->ShowPixelInfo(g.PlacementX, g.PlacementY);
  EXPECT_TRUE(host.Labels.empty());
}

TEST_F(Readouts, ThePointerMoveFillsBothReadOuts) {
  AppSettings::SelectedModeOne = 1;
  AppSettings::SelectedModeTwo = 1;
  Load(20, 10, 32, 77);
  const view::CanvasGeometry& g = canvas->Geometry();
  test::SendMouse(canvas->PicCanvas(), QEvent::MouseMove, QPoint(g.PlacementX + 3, g.PlacementY + 4), Qt::NoButton,
                  Qt::NoButton);
  const uint32_t c = PatternPixel(3, 4);
  EXPECT_EQ(Text(L::ColorModeOne, 0), "R:     " + std::to_string(c >> 16 & 0xFF));
  EXPECT_EQ(Text(L::ColorModeOne, 3), "A:     77");
  EXPECT_EQ(Text(L::ColorModeTwo, 2), "B:     3");
  EXPECT_EQ(Text(L::ColorModeTwo, 3), "A:     77");
  EXPECT_EQ(Text(L::PositionY), "Y:     4");
}

TEST_F(Readouts, SamplingFollowsTheZoom) {
  Load(100, 100, 24);
  canvas->SetZoomFactor(2, 2.0);
  // The image is 200 x 200 at this zoom and centred in 500 x 400: (500 - 200) / 2 = 150 and (400 -
  // 200) / 2 = 100.
  ASSERT_EQ(canvas->Geometry().PlacementX, 150);
  ASSERT_EQ(canvas->Geometry().PlacementY, 100);
  // The column is (x - 150) / 2 rounded down: 151 gives 0, 152 gives 1, 349 gives 99, and 350 is
  // just past the image.
  const std::pair<int32_t, std::string> at200[] = {{150, "X:     0"}, {151, "X:     0"}, {152, "X:     1"},
                                                   {349, "X:     99"}, {350, "X:     "}};
  for (const auto& [x, text] : at200) {
    canvas->ShowPixelInfo(x, 101);
    EXPECT_EQ(Text(L::PositionX), text) << x;
  }
  canvas->SetZoomFactor(2, 0.5);
  const int32_t left = canvas->Geometry().PlacementX;
  canvas->ShowPixelInfo(left, 200);
  EXPECT_EQ(Text(L::PositionX), "X:     0");
  // At half size a view pixel spans two columns and reports the first, so the second view pixel is
  // column 2.
  canvas->ShowPixelInfo(left + 1, 200);
  EXPECT_EQ(Text(L::PositionX), "X:     2");
}

TEST_F(Readouts, SelectionSizeCountsThePartInsideTheImage) {
  Load(40, 30, 24);
  canvas->UpdateSelectionRange();
  EXPECT_EQ(Text(L::DimensionW), "W:");
  EXPECT_EQ(Text(L::DimensionH), "H:");
  int32_t x1 = 30, y1 = 20, x2 = 60, y2 = 50;
  // On a 40 x 30 image only columns 30 to 39 and rows 20 to 29 of this rectangle are inside, hence
  // 10 x 10.
  canvas->Selection->AddRectangle(x1, y1, x2, y2);  // the history's end refreshes the size
  EXPECT_EQ(Text(L::DimensionW), "W:     10");
  EXPECT_EQ(Text(L::DimensionH), "H:     10");
}

}  // namespace
