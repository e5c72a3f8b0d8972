#include <QMenuBar>

#include "app/adjust_menu.h"
#include "menu_fixture.h"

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
    // The different clouds refuse themselves; the repeat learns only what ran.
    {"Render", 1, true, "", "分层云彩", -1, "", false},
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

TEST_F(FilterMenuTest, RepeatFollowsTheRepeatedItemsOwnRule) {
  OpenPicture(PixelFormat8bppGray);
  ASSERT_EQ(View().Cimg->PixelFormat(), PixelFormat8bppGray);
  FilterState::LastFilterName = "高斯模糊";
  state.UpdateMenuState(W().ActiveCanvas());
  EXPECT_TRUE(Item("Repeat")->isEnabled());
  // The fire and the flare are for colour images only.
  for (const char* caption : {"火焰", "镜头光晕"}) {
    if (!FilterMenu::ItemOfRepeat(caption)) continue;  // its entry lands with its set-up
    FilterState::LastFilterName = caption;
    state.UpdateMenuState(W().ActiveCanvas());
    EXPECT_FALSE(Item("Repeat")->isEnabled()) << caption;
  }
  const FilterMenu::Command* blur = FilterMenu::ItemOfRepeat(" 高斯模糊  ");
  ASSERT_NE(blur, nullptr);
  EXPECT_EQ(std::string(blur->Array) + std::to_string(blur->Index), "Blur2");
  const FilterMenu::Command* average = FilterMenu::ItemOfRepeat("均值");
  ASSERT_NE(average, nullptr);
  EXPECT_EQ(std::string(average->Array) + std::to_string(average->Index), "Blur0");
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
