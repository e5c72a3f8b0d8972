#include <QMenuBar>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>

#include "app/adjust_menu.h"
#include "filterui/filter_pictures.h"
#include "menu_fixture.h"
#include "platform/clock.h"
#include "platform/rnd.h"

namespace menu_test {
namespace {

class FilterMenuTest : public MenuFixture {
 protected:
  // The picture the commands work on, with colours to see a swap in.
  Canvas& OpenPicture(int32_t format = PixelFormat24bppRGB) {
    Start();
    Canvas& v = Open();
    if (format == PixelFormat8bppGray) v.Cimg->ChangeToGrayMode(0);
    AppSettings::SystemForeColor = 0x102030;
    AppSettings::SystemBackColor = 0xF0E0D0;
    state.UpdateMenuState(W().ActiveCanvas());
    return v;
  }
  void EmptySelection() {
    SelectRect(1, 1, 3, 3);
    View().Selection->SetLeft(100);
    View().Cimg->UpdateSelectionDealRect();
    ASSERT_TRUE(View().Cimg->IsSelectionEmpty());
  }
  std::vector<uint8_t> Bytes() const {
    const CImage& img = *const_cast<FilterMenuTest*>(this)->View().Cimg;
    return {img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height()};
  }
  // The bytes an operation gives on a copy of the document's image.
  std::vector<uint8_t> Expected(const std::function<void(CImage&)>& op) {
    const CImagePtr copy = View().Cimg->CloneImage();
    copy->SetSelection(View().Selection.get());
    copy->UpdateSelectionDealRect();
    op(*copy);
    return {copy->Pointer(), copy->Pointer() + int64_t(copy->Stride()) * copy->Height()};
  }
};

// One row per kind of entry and per look-alike: what opens, what is refused and with
// which box, what the repeat learns.
struct Case {
  const char* Array;
  int16_t Index;
  bool Empty;               // on a selection that misses the image
  const char* Dialog;       // the dialog call with its key, or ""
  const char* Refusal;      // the refusal text's name, or ""
  int32_t Style;            // the refusal box's icon flags; -1: the operation's own box
  const char* LastName;     // LastFilterName afterwards
  bool Changes;             // the image changed as one step
};

const Case kCases[] = {
    {"Blur", 2, false, "PreviewFilter:GuassBlur", "", 0, "", false},
    {"Blur", 2, true, "", "高斯模糊", 16, "", false},
    {"Distort", 8, true, "", "瓦片", 16, "", false},
    {"Pixelize", 3, false, "PreviewFilter:Crystallize", "", 0, "", false},
    {"Texture", 7, false, "PreviewFilter:Crystalize", "", 0, "", false},
    {"Distort", 11, false, "NoPreviewFilter:DisPlace", "", 0, "", false},
    {"Video", 2, true, "", "Ntsc/Pal", 16, "", false},
    {"BinaryzationEnhance", 3, false, "PreviewFilter:Erode", "", 0, "", false},
    {"BinaryzationEnhance", 4, false, "PreviewFilter:Dilate", "", 0, "", false},
    {"Binaryzation", 14, true, "", "Wellner自适应二值化", 16, "", false},
    {"Binaryzation", 14, false, "PreviewFilter:BinaryzationByWellner", "", 0, "", false},
    {"Liquefaction", -1, true, "Beautify:Liquefaction", "", 0, "", false},
    {"Beautify", 1, false, "PreviewFilter:SmoothSkinByHighPass", "", 0, "", false},
    // The one-step smoothing and whitening run at once, one step each, repeat untouched.
    {"Beautify", 0, false, "", "", 0, "", true},
    {"Beautify", 16, false, "", "", 0, "", true},
    {"Make", 0, false, "NoPreviewFilter:BarCode", "", 0, "", false},
    {"Blur", 0, false, "", "", 0, "均值", true},
    {"Sharpen", 0, true, "", "锐化", 16, "", false},
    {"Sharpen", 0, false, "", "", 0, "锐化", true},
    {"Stylize", 0, true, "", "查找边缘", 0, "", false},
    {"Stylize", 0, false, "", "", 0, "", true},
    // The different clouds refuse themselves, and the repeat learns their name all the same.
    {"Render", 1, true, "", "分层云彩", -1, "分层云彩", false},
    {"Render", 1, false, "", "", 0, "分层云彩", true},
    {"FrequencyTransform", 4, false, "", "", 0, "", false},
    {"FrequencyTransform", 5, false, "", "", 0, "", false},
};

TEST_F(FilterMenuTest, EachEntryRefusesOpensOrRunsAsItsRowSays) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.Array) + " " + std::to_string(c.Index) + (c.Empty ? " empty" : ""));
    OpenPicture();
    if (c.Empty) EmptySelection();
    const std::vector<uint8_t> before = Bytes();
    const int32_t steps = Steps();
    Click(c.Array, c.Index);
    EXPECT_EQ(dialogs.Calls.empty() ? "" : dialogs.Calls[0], c.Dialog);
    const auto& shown = test::MessageBoxes().Shown;
    if (*c.Refusal) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].Prompt, AdjustMenu::EmptySelectionText(c.Refusal));
      if (c.Style >= 0) {
        EXPECT_EQ(shown[0].Style & MessageBox::StyleIconMask, c.Style);
      }
    } else {
      EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(FilterState::LastFilterName, c.LastName);
    EXPECT_EQ(Bytes() != before, c.Changes);
    EXPECT_EQ(Steps() - steps, c.Changes ? 1 : 0);
    // The repeat shows what it would run.
    if (*c.LastName) {
      EXPECT_EQ(MainMenu::CaptionKey(Item("Repeat")->text()).toStdString(), c.LastName);
    }
    dialogs.Calls.clear();
    FilterState::LastFilterName.clear();
    TearDown();
    SetUp();
  }
}

TEST_F(FilterMenuTest, TheSpectrumSwapsTheColoursAndTheHoughSpaceDoesNot) {
  OpenPicture();
  const std::vector<uint8_t> fft = Expected([](CImage& i) { i.FourierTransform(false, false, 0x102030, 0xF0E0D0); });
  ASSERT_NE(fft, Expected([](CImage& i) { i.FourierTransform(false, false, 0xF0E0D0, 0x102030); }));
  Click("FrequencyTransform", 0);
  EXPECT_EQ(Bytes(), fft);
  W().Menu().Item("Edit", 0)->trigger();
  const std::vector<uint8_t> hough = Expected([](CImage& i) { i.HoughLineTransformation(0xF0E0D0, 0x102030); });
  ASSERT_NE(hough, Expected([](CImage& i) { i.HoughLineTransformation(0x102030, 0xF0E0D0); }));
  Click("Make", 2);
  EXPECT_EQ(Bytes(), hough);
}

TEST_F(FilterMenuTest, RepeatRunsTheTrimmedCaptionWithTheStoredValues) {
  OpenPicture();
  const std::vector<uint8_t> original = Bytes();
  const std::vector<uint8_t> radius1 = Expected([](CImage& i) { i.GaussianBlur(1); });
  const std::vector<uint8_t> radius7 = Expected([](CImage& i) { i.GaussianBlur(7); });
  ASSERT_NE(radius1, radius7);

  FilterState::LastFilterName = "  高斯模糊 ";
  Click("Repeat", -1);
  EXPECT_EQ(Bytes(), radius1);
  EXPECT_EQ(Steps(), 1);
  W().Menu().Item("Edit", 0)->trigger();
  ASSERT_EQ(Bytes(), original);

  platform::SettingsStore::SaveSetting("GuassBlur", "Radius", "7");
  Click("Repeat", -1);
  EXPECT_EQ(Bytes(), radius7);
  W().Menu().Item("Edit", 0)->trigger();

  // Outside input: a number no box holds falls back to the default.
  platform::SettingsStore::SaveSetting("GuassBlur", "Radius", "99999999999999");
  Click("Repeat", -1);
  EXPECT_EQ(Bytes(), radius1);
  W().Menu().Item("Edit", 0)->trigger();

  for (const char* other : {"高斯模糊x", "高斯 模糊", "\t高斯模糊", "", "查找边缘"}) {
    FilterState::LastFilterName = other;
    Click("Repeat", -1);
    EXPECT_EQ(Bytes(), original) << other;
  }

  FilterState::LastFilterName = "锐化";
  const std::vector<uint8_t> sharpened = Expected([](CImage& i) { i.Sharpen(); });
  Click("Repeat", -1);
  EXPECT_EQ(Bytes(), sharpened);
}

// The keys of the dialog without preview and the texture filter: what the stored values
// run, by the operation called with plain arguments on a copy; null: nothing runs.
struct StoredRun {
  const char* Caption;
  std::vector<std::array<std::string, 3>> Stored;  // section, key, value
  std::function<void(CImage&, const std::string& picture)> Op;
  bool StepWithoutChange = false;  // the operation ran and changed nothing
};

constexpr float kFrozenSeconds = 4321.5f;
// The colours OpenPicture sets.
constexpr COLORREF kBack = 0xF0E0D0, kFore = 0x102030;

// The generator as the repeat leaves it for its operation.
void SeedAsTheRepeat() { platform::Rnd::Seed(std::bit_cast<uint32_t>(kFrozenSeconds)); }

std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TEST_F(FilterMenuTest, RepeatRunsTheStoredValuesOfTheDialogWithoutPreviewAndTheTexture) {
  const std::string kPicture = "@picture";  // replaced by the map or texture file
  using Points = std::vector<platform::Point>;
  const StoredRun cases[] = {
      {"栅格", {}, [](CImage& i, auto&) { int32_t m = 0; bool a = true, r = true; i.Video(m, a, r); }},
      {"栅格", {{"Video", "PatternMode", "3"}, {"Video", "Additive", "false"}, {"Video", "Rotated", "0"}},
       [](CImage& i, auto&) { int32_t m = 3; bool a = false, r = false; i.Video(m, a, r); }},
      {"逐行", {{"DeInterlace", "Even", "1"}, {"DeInterlace", "Copy", "0"}},
       [](CImage& i, auto&) { bool e = true, c = true; i.DeInterlace(e, c); }},
      {"逐行", {{"DeInterlace", "Even", "0"}, {"DeInterlace", "Copy", "1"}},
       [](CImage& i, auto&) { bool e = false, c = false; i.DeInterlace(e, c); }},
      {"NTSC/PAL", {{"NtscAndPal", "Mode", "1"}, {"NtscAndPal", "Action", "1"}},
       [](CImage& i, auto&) { int32_t m = 1, a = 1; i.NtscAndPal(m, a); }},
      // The dialog's own defaults, the background colour, not black.
      {"偏移", {}, [](CImage& i, auto&) { int32_t h = 50, v = 50, e = 1, c = kBack; i.Offset(h, v, e, c); }},
      // Hand-edited: held to the box, the default for no number or no such option.
      {"偏移", {{"Offset", "Horization", "99999999999999"}, {"Offset", "Vertical", "x"}, {"Offset", "Edge", "50"}},
       [](CImage& i, auto&) { int32_t h = 500, v = 50, e = 1, c = kBack; i.Offset(h, v, e, c); }},
      // Cell 7 is row 1, column 2; an empty cell ran as 0.
      {"自定义", {{"Convolute", "Matrix7", "-2"}, {"Convolute", "Matrix0", ""}, {"Convolute", "Divider", "9"},
                  {"Convolute", "Offset", "3"}},
       [](CImage& i, auto&) {
         int32_t k[5][5];
         for (auto& row : k) std::fill(std::begin(row), std::end(row), 1);
         k[1][2] = -2;
         k[0][0] = 0;
         int32_t offset = 3, divider = 9;
         i.Convolute(k, offset, divider);
       }},
      {"自定义", {{"Convolute", "Divider", "0"}}, nullptr},
      {"云", {{"Cloud", "ScaleFactor", "100"}, {"Cloud", "Power", "40"}, {"Cloud", "Opacity", "50"}},
       [](CImage& i, auto&) {
         SeedAsTheRepeat();
         const auto seed = uint8_t(std::floor(platform::Rnd::Next() * 256.0));
         i.Clouds(100, 0.4f, seed, 128, 0, kBack, kFore);
       }},
      // A separator of the blend list is no blend.
      {"五彩缤纷", {{"Plasma", "Turbulence", "300"}, {"Plasma", "BlendMode", "2"}},
       [](CImage& i, auto&) {
         SeedAsTheRepeat();
         i.Plasma(3.0, 255, 0);
       }},
      {"2D地形", {{"2DTerrain", "Slope", "99"}, {"2DTerrain", "UseRealColor", "1"}},
       [](CImage& i, auto&) {
         SeedAsTheRepeat();
         i.Generator2DTerrain(25, true, 255, 0, kBack, kFore);
       }},
      {"分形", {{"Fractal", "StartR", "0.25"}, {"Fractal", "StartI", "1e999"}, {"Fractal", "Type", "3"}},
       [](CImage& i, auto&) { i.Fractal(0.25, 0, -0.81442, 0.19633, 2, 100, kBack, 3); }},
      // Nothing stored: centre 0, 0, radius 2, the standard set.
      {"分形", {}, [](CImage& i, auto&) { i.Fractal(0, 0, -0.81442, 0.19633, 2, 100, kBack, 0); }},
      {"切变", {{"Shear", "PointCount", "2"}, {"Shear", "CtlPointX1", "127"}, {"Shear", "CtlPointY1", "0"},
                {"Shear", "CtlPointX2", "250"}, {"Shear", "CtlPointY2", "255"}, {"Shear", "Repeat", "True"}},
       [](CImage& i, auto&) { i.Shear(Points{{127, 0}, {250, 255}}, true); }},
      // No stored flag: the edge pixels repeat.
      {"切变", {{"Shear", "PointCount", "2"}, {"Shear", "CtlPointX1", "127"}, {"Shear", "CtlPointY1", "0"},
                {"Shear", "CtlPointX2", "0"}, {"Shear", "CtlPointY2", "255"}},
       [](CImage& i, auto&) { i.Shear(Points{{127, 0}, {0, 255}}, true); }},
      // Curves the editor cannot make are the straight one, which moves no row.
      {"切变", {{"Shear", "PointCount", "2000000000"}}, nullptr, true},
      {"切变", {{"Shear", "PointCount", "2"}, {"Shear", "CtlPointX1", "300"}, {"Shear", "CtlPointY2", "255"}}, nullptr,
       true},
      {"切变", {{"Shear", "PointCount", "2"}, {"Shear", "CtlPointX1", "250"}, {"Shear", "CtlPointY1", "200"},
                {"Shear", "CtlPointX2", "250"}, {"Shear", "CtlPointY2", "100"}},
       nullptr, true},
      {"变径模糊", {{"VariableBlur", "FileName", "/no/such/map.bmp"}}, nullptr},
      {"变径模糊", {{"VariableBlur", "FileName", kPicture}, {"VariableBlur", "RadiusX", "3"}},
       [](CImage& i, const std::string& picture) {
         const CImagePtr map = CImage::New();
         ASSERT_TRUE(map->LoadPictureFromFile(picture));
         i.VariableBlur(*map, 3, 100, true);
       }},
      {"置换", {{"Displace", "FileName", kPicture}, {"Displace", "Horization", "20"}},
       [](CImage& i, const std::string& picture) {
         const CImagePtr map = CImage::New();
         ASSERT_TRUE(map->LoadPictureFromFile(picture));
         map->ChangeToRGB24Mode(0xFFFFFF, false);
         i.Displace(*map, 20, 10, true, true);
       }},
      // The zoom the dialog allows, whatever the store says.
      {"纹理化", {{"AddTexture", "TextureIndex", "3"}, {"AddTexture", "Zoom", "1"}},
       [](CImage& i, auto&) { i.AddTexture(*filterui::BuiltInTexture(3), 50, 50, 0, false); }},
      {"纹理化", {{"AddTexture", "TextureIndex", "11"}, {"AddTexture", "FileName", kPicture}},
       [](CImage& i, const std::string& picture) {
         const CImagePtr texture = CImage::New();
         ASSERT_TRUE(texture->LoadPictureFromFile(picture));
         texture->ChangeToRGB24Mode(0xFFFFFF, false);
         i.AddTexture(*texture, 100, 50, 0, false);
       }},
      {"纹理化", {{"AddTexture", "TextureIndex", "11"}, {"AddTexture", "FileName", "/no/such/texture.bmp"}}, nullptr},
      {"纹理化", {{"AddTexture", "TextureIndex", "12"}}, nullptr},
  };
  platform::Clock::FreezeSecondsSinceMidnight(kFrozenSeconds);
  for (const StoredRun& c : cases) {
    SCOPED_TRACE(std::string(c.Caption) + (c.Stored.empty() ? "" : " " + c.Stored[0][1] + "=" + c.Stored[0][2]));
    OpenPicture();
    // A picture saved on another system: its folders parted by "\".
    const std::string picture = Fixture("bmp/pal4.bmp", "picture.bmp");
    for (const auto& [section, key, value] : c.Stored)
      platform::SettingsStore::SaveSetting(section, key, value == kPicture ? Backslashed(picture) : value);
    FilterState::LastFilterName = c.Caption;
    const std::vector<uint8_t> before = Bytes();
    std::vector<uint8_t> expected = before;
    if (c.Op) {
      expected = Expected([&](CImage& i) { c.Op(i, picture); });
      ASSERT_NE(expected, before) << "the case shows no change";
    }
    Click("Repeat", -1);
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(Steps(), c.Op || c.StepWithoutChange ? 1 : 0);
    if (c.Op) {
      W().Menu().Item("Edit", 0)->trigger();
      EXPECT_EQ(Bytes(), before);
    }
    EXPECT_TRUE(test::MessageBoxes().Shown.empty());
    TearDown();
    SetUp();
  }
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

TEST_F(FilterMenuTest, RepeatIsOnOnGreyAfterAColourFilterWhichThenLeavesThePixels) {
  OpenPicture(PixelFormat8bppGray);
  ASSERT_EQ(View().Cimg->PixelFormat(), PixelFormat8bppGray);
  // The fire ran on a 24-bit document; its own item is off on this grey one.
  FilterState::LastFilterName = "火焰";
  state.UpdateMenuState(W().ActiveCanvas());
  EXPECT_FALSE(Item("Render", 4)->isEnabled());
  EXPECT_TRUE(Item("Repeat")->isEnabled());
  EXPECT_EQ(MainMenu::CaptionKey(Item("Repeat")->text()).toStdString(), "火焰");
  const std::vector<uint8_t> before = Bytes();
  Click("Repeat", -1);
  EXPECT_EQ(Bytes(), before);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

TEST_F(FilterMenuTest, TheNewMenusStandBetweenFilterAndView) {
  Start();
  QStringList titles;
  for (QAction* a : W().menuBar()->actions()) titles << a->text();
  const qsizetype filter = titles.indexOf(QStringLiteral("滤镜(&T)"));
  ASSERT_GE(filter, 0);
  EXPECT_EQ(titles.mid(filter, 5), (QStringList{QStringLiteral("滤镜(&T)"), QStringLiteral("分析(&R)"),
                                                QStringLiteral("美化(&B)"), QStringLiteral("制作(&M)"),
                                                QStringLiteral("视图(&V)")}));
  EXPECT_EQ(Item("Binaryzation", 9), nullptr);
  EXPECT_EQ(Item("BinaryzationEnhance", 1), nullptr);
  EXPECT_EQ(Item("EdgeDetection", 17)->text().toStdString(), "Canny算子...");
  EXPECT_EQ(Item("Beautify", 17)->text().toStdString(), "一键去雾");
}

}  // namespace
}  // namespace menu_test
