/*
 * Drives the FrmSetting dialog through its controls and checks what it writes to the static
 * AppSettings record and what it asks of its services. List and option changes reach the record at
 * once, number boxes are taken over when OK is clicked, and OK then refreshes menu, views,
 * navigator and preview. Cancel restores the values found at opening, while Esc and the close box
 * leave the live changes standing. Because the record is shared by the whole program, the fixture
 * resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <deque>
#include <memory>
#include <optional>

#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/preferences_dialog.h"
#include "dialogs/preferences_services.h"
#include "image/cimage.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/zoom_levels.h"

namespace {

using platform::Rgb;

// Records the dialog's calls; the picker answers from a queue (nullopt: cancelled).
struct RecordingServices : PreferencesServices {
  // Not owned: a test that fills this must keep its canvases alive while a dialog may ask for
  // them.
  std::vector<Canvas*> Views;
  std::deque<std::optional<COLORREF>> Answers;
  std::vector<std::string> Calls;
  // Kept apart from Calls, so opening a picker does not disturb the checked order of the other
  // calls.
  std::vector<std::string> Captions;
  std::vector<Canvas*> OpenViews() override {
    Calls.push_back("OpenViews");
    return Views;
  }
  void RefreshNavigator() override { Calls.push_back("RefreshNavigator"); }
  void UpdateFileHistoryMenu() override { Calls.push_back("UpdateFileHistoryMenu"); }
  // The last letter records the refresh flag, so comparing Calls also checks the argument.
  void DrawGradientPreview(bool refresh) override { Calls.push_back(refresh ? "DrawGradientPreviewT" : "DrawGradientPreviewF"); }
  bool PickColor(QWidget*, COLORREF, const QString& caption, COLORREF& picked) override {
    Captions.push_back(caption.toStdString());
    // An empty queue cancels as well as a queued nullopt, but only the nullopt is there to be
    // popped; a picker run the test did not foresee therefore ends as cancelled.
    if (Answers.empty() || !Answers.front()) {
      if (!Answers.empty()) Answers.pop_front();
      return false;
    }
    picked = *Answers.front();
    Answers.pop_front();
    return true;
  }
};

class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp::InitZoomLevels();
    AppSettings::ResetToDefaults();
  }
  void TearDown() override { AppSettings::ResetToDefaults(); }
  std::unique_ptr<FrmSetting> Open(int32_t item = 0) { return std::make_unique<FrmSetting>(item, services); }
  static std::pair<COLORREF, COLORREF> Grid() {
    return {AppSettings::CheckBoardFirstColor, AppSettings::CheckBoardSecondColor};
  }
  // A fixture member, so it outlives every dialog a test body holds in a local variable.
  RecordingServices services;
};

TEST_F(Preferences, OpensAtItsPageAndSwitchesPages) {
  auto d = Open(3);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("设置"));
  EXPECT_EQ(d->ShownPage(), 3);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(d->RowColor(i), i == 3 ? 0xFF9933u : 0xFFFFFFu) << i;
  d->ShowPage(3);
  EXPECT_EQ(d->ShownPage(), 3);
  d->ShowPage(1);
  EXPECT_EQ(d->ShownPage(), 1);
  EXPECT_EQ(d->RowColor(1), 0xFF9933u);
  EXPECT_EQ(d->RowColor(3), 0xFFFFFFu);
  // isVisibleTo answers for a dialog that has not been shown; isVisible would be false for every
  // control here.
  EXPECT_TRUE(d->CmbGridSize()->isVisibleTo(d.get()));
  EXPECT_FALSE(d->CmbRGB()->isVisibleTo(d.get()));
  // The numbers and lists start from the record.
  EXPECT_EQ(d->TxtMaxHistoryStep()->Text(), "20");
  EXPECT_EQ(d->CmbGridType()->ListIndex(), 2);
  EXPECT_EQ(d->CmbGridType()->GetText(1), QString()) << "a separator";
}

TEST_F(Preferences, GridPresetsSetBothColours) {
  struct Case {
    int32_t index;
    COLORREF first, second;
  } cases[] = {{2, Rgb(255, 255, 255), Rgb(204, 204, 204)}, {3, Rgb(153, 153, 153), Rgb(102, 102, 102)},
               {4, Rgb(102, 102, 102), Rgb(51, 51, 51)},    {6, Rgb(255, 255, 255), Rgb(255, 204, 204)},
               {7, Rgb(255, 255, 255), Rgb(255, 216, 189)}, {8, Rgb(255, 255, 255), Rgb(204, 228, 204)},
               {9, Rgb(255, 255, 255), Rgb(204, 224, 248)}, {10, Rgb(255, 255, 255), Rgb(220, 204, 248)}};
  auto d = Open(1);
  for (const Case& c : cases) {
    // Choosing an entry writes the record at once, without OK.
    d->CmbGridType()->SetListIndex(c.index);
    EXPECT_EQ(Grid(), std::make_pair(c.first, c.second)) << c.index;
    EXPECT_EQ(AppSettings::CheckBoardGridType, c.index);
  }
  // The grid sizes and their cells; "无" turns the colour controls off.
  const int32_t cells[4] = {0, 4, 8, 16};
  for (int32_t i = 0; i < 4; ++i) {
    // The list index and the cell size are stored separately: index 3 goes to CheckBoardGridSize
    // as 3 and to CheckBoardSize as 16.
    d->CmbGridSize()->SetListIndex(i);
    EXPECT_EQ(AppSettings::CheckBoardSize, cells[i]);
    EXPECT_EQ(AppSettings::CheckBoardGridSize, i);
    EXPECT_EQ(d->CmbGridType()->isEnabled(), i != 0);
    EXPECT_EQ(d->PicGridOne()->isEnabled(), i != 0);
    EXPECT_EQ(d->PicGridTwo()->isEnabled(), i != 0);
  }
  // The same switching off must happen when a dialog opens on a stored index 0, not just when the
  // list changes.
  AppSettings::CheckBoardGridSize = 0;
  EXPECT_FALSE(Open(1)->CmbGridType()->isEnabled());
}

TEST_F(Preferences, CustomColoursThroughThePicker) {
  // The stored colours differ from those of preset 6, so the check after the cancelled picker can
  // tell the preset's pair from the old custom one.
  AppSettings::CheckBoardGridType = 6;
  AppSettings::CheckBoardFirstColor = Rgb(1, 2, 3);
  AppSettings::CheckBoardSecondColor = Rgb(4, 5, 6);
  auto d = Open(1);
  // "自定" with the first picker cancelled: back on the stored kind, its colours again.
  services.Answers = {std::nullopt};
  d->CmbGridType()->SetListIndex(0);
  EXPECT_EQ(d->CmbGridType()->ListIndex(), 6);
  EXPECT_EQ(Grid(), std::make_pair(Rgb(255, 255, 255), Rgb(255, 204, 204)));
  EXPECT_EQ(AppSettings::CheckBoardGridType, 6);
  // One caption means the second picker is not opened after the first is cancelled.
  EXPECT_EQ(services.Captions, (std::vector<std::string>{"选择透明网格颜色"}));
  // Both pickers answering: both colours taken, the kind becomes "自定".
  services.Answers = {Rgb(10, 20, 30), Rgb(40, 50, 60)};
  d->CmbGridType()->SetListIndex(0);
  EXPECT_EQ(Grid(), std::make_pair(Rgb(10, 20, 30), Rgb(40, 50, 60)));
  EXPECT_EQ(AppSettings::CheckBoardGridType, 0);
  // "自定" stored and the picker cancelled: nothing more happens.
  services.Answers = {std::nullopt};
  d->CmbGridType()->SetListIndex(0);
  EXPECT_EQ(Grid(), std::make_pair(Rgb(10, 20, 30), Rgb(40, 50, 60)));
  EXPECT_EQ(d->CmbGridType()->ListIndex(), 0);
}

TEST_F(Preferences, ColourBoxShowsCustomWithoutChangingTheKind) {
  auto d = Open(1);
  services.Answers = {Rgb(200, 100, 50)};
  d->ColorBoxClick(1);
  EXPECT_EQ(AppSettings::CheckBoardSecondColor, Rgb(200, 100, 50));
  // List and record part here: the list shows 0 while the stored kind stays 2, so the next dialog
  // opens on 2 with the changed colour.
  EXPECT_EQ(d->CmbGridType()->ListIndex(), 0);
  EXPECT_EQ(AppSettings::CheckBoardGridType, 2);
  EXPECT_EQ(services.Captions.size(), 1u) << "the custom-colour pickers do not run";
  // The next opening names the old kind with the custom colours.
  d.reset();
  d = Open(1);
  EXPECT_EQ(d->CmbGridType()->ListIndex(), 2);
  EXPECT_EQ(AppSettings::CheckBoardSecondColor, Rgb(200, 100, 50));
  // The ant colours go to their own settings; the same colour back changes nothing.
  services.Answers = {Rgb(9, 9, 9), AppSettings::MarchingAntColorTwo};
  d->ColorBoxClick(2);
  d->ColorBoxClick(3);
  EXPECT_EQ(AppSettings::MarchingAntColorOne, Rgb(9, 9, 9));
  EXPECT_EQ(AppSettings::MarchingAntColorTwo, 0u);
  EXPECT_EQ(services.Captions.back(), "选择蚂蚁线颜色");
}

TEST_F(Preferences, WheelStepsInsideTheRange) {
  auto d = Open(0);
  // The range for this box is 4 to 32. A step that would leave it does nothing, and text already
  // outside it, such as 40, or empty text stays as typed.
  struct Case {
    const char* text;
    bool forward;
    const char* after;
  } cases[] = {{"31", true, "32"}, {"32", true, "32"}, {"5", false, "4"}, {"4", false, "4"},
               {"40", false, "40"}, {"", true, ""},   {"12", false, "11"}};
  for (const Case& c : cases) {
    d->TxtMaxHistoryStep()->EditWindow()->setText(QString::fromUtf8(c.text));
    d->NumberWheel(0, c.forward);
    EXPECT_EQ(d->TxtMaxHistoryStep()->Text(), c.after) << c.text;
  }
  d->TxtMaxOpenFileCount()->SetText("16");
  d->NumberWheel(1, true);
  EXPECT_EQ(d->TxtMaxOpenFileCount()->Text(), "16");
}

TEST_F(Preferences, OkTakesCheckedNumbersAndRefreshesEveryView) {
  QWidget window;
  window.resize(1200, 500);
  window.show();
  // Declared after window so the canvases are destroyed first; a parent QWidget deletes the
  // children it still has, which would free them twice.
  std::vector<std::unique_ptr<Canvas>> views;
  for (int i = 0; i < 2; ++i) {
    auto v = std::make_unique<Canvas>(&window);
    v->setGeometry(i * 560, 0, 534, 434);
    v->show();
    // Fully transparent: the view shows its checkerboard.
    ASSERT_TRUE(v->CreateNewImage(500, 400, 32, 0, 72, "doc"));
    // Zero in every byte clears alpha too. The write goes straight to the pixels, so the view has
    // to be composed and drawn again below before it shows the change.
    std::fill_n(v->Cimg->Pointer(), size_t(v->Cimg->Stride()) * 400, uint8_t(0));
    v->UpdateBufferImage();
    v->UpdateGraphics();
    services.Views.push_back(v.get());
    views.push_back(std::move(v));
  }
  // Whether the view's back buffer shows a colour somewhere.
  auto shows = [](Canvas& v, COLORREF c) {
    const platform::DibSection* s = v.BackBufferBitmap();
    for (int32_t y = 0; y < s->Height(); ++y)
      for (int32_t x = 0; x < s->Width(); ++x) {
        // Three bytes a pixel, stored blue, green, red, so p[2] is the red part.
        const uint8_t* p = s->Bits() + int64_t(y) * s->Stride() + x * 3;
        if (Rgb(p[2], p[1], p[0]) == c) return true;
      }
    return false;
  };
  // Proves the old grey is on screen beforehand; otherwise its absence after OK would show
  // nothing.
  ASSERT_TRUE(shows(*views[0], Rgb(192, 192, 192)));

  auto d = Open(0);
  d->CmbGridType()->SetListIndex(6);
  d->OptAntStartPos(2)->click();
  // Emptied or out-of-range boxes confirmed with Enter before they were left.
  d->TxtMaxHistoryStep()->EditWindow()->setText(QString());
  d->TxtMaxOpenFileCount()->SetText("99");
  d->TxtMaxHistoryListCount()->SetText("2");
  d->ChkIgnoreExif()->setChecked(true);
  d->ChkIgnore24Alpha()->setChecked(true);
  d->CmdOk()->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // Empty text gives 20, 99 is brought down to 16 and 2 is raised to 4.
  EXPECT_EQ(AppSettings::MaxHistoryStep, 20);
  EXPECT_EQ(AppSettings::MaxOpenFileCount, 16);
  EXPECT_EQ(AppSettings::MaxHistoryListCount, 4);
  EXPECT_TRUE(AppSettings::IgnoreExif);
  EXPECT_TRUE(AppSettings::Ignore24Alpha);
  EXPECT_EQ(AppSettings::MarchingAntStartPos, 2);
  for (auto& v : views) {
    EXPECT_TRUE(shows(*v, Rgb(255, 204, 204)));
    EXPECT_FALSE(shows(*v, Rgb(192, 192, 192)));
    EXPECT_EQ(v->MarchingAnt->StartPosition(), 2);
  }
  // The order counts as well as the calls, because the whole list is compared.
  EXPECT_EQ(services.Calls, (std::vector<std::string>{"UpdateFileHistoryMenu", "OpenViews", "RefreshNavigator",
                                                      "DrawGradientPreviewT"}));
  // With no document the navigator is left alone.
  services.Views.clear();
  services.Calls.clear();
  Open(0)->CmdOk()->click();
  EXPECT_EQ(services.Calls, (std::vector<std::string>{"UpdateFileHistoryMenu", "OpenViews", "DrawGradientPreviewT"}));
}

TEST_F(Preferences, CancelPutsBackWhatTheDialogFoundEscAndCloseBoxKeepTheLiveChanges) {
  // An earlier OK in the same run is kept.
  auto d = Open(1);
  d->CmbGridType()->SetListIndex(8);
  d->TxtMaxHistoryStep()->SetText("30");
  d->CmdOk()->click();
  // Preset 8's pair, the state each round of the loop starts from.
  const auto confirmed = Grid();
  ASSERT_EQ(AppSettings::MaxHistoryStep, 30);

  enum class Way { Cancel, Esc, Close };
  // Cancel leaves the confirmed state behind by itself; the other two need the reset at the end of
  // the else branch before the next round.
  for (Way way : {Way::Cancel, Way::Esc, Way::Close}) {
    d = Open(1);
    d->show();
    d->CmbGridType()->SetListIndex(3);
    d->CmbGridSize()->SetListIndex(3);
    d->CmbRGB()->SetListIndex(2);
    d->CmbAppendixcCase()->SetListIndex(1);
    d->OptAntStartPos(3)->click();
    // Checked before closing, to show that the lists have already changed the record.
    ASSERT_NE(Grid(), confirmed);
    if (way == Way::Cancel) d->CmdCancel()->click();
    if (way == Way::Esc) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(d.get(), &esc);
    }
    if (way == Way::Close) d->close();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    if (way == Way::Cancel) {
      EXPECT_EQ(Grid(), confirmed);
      EXPECT_EQ(AppSettings::CheckBoardGridType, 8);
      // 8 belongs to size index 2, which the reset below selects again.
      EXPECT_EQ(AppSettings::CheckBoardSize, 8);
      EXPECT_EQ(AppSettings::RGBWorkingSpace, 0);
      EXPECT_FALSE(AppSettings::UseUpperCase);
      EXPECT_EQ(AppSettings::MarchingAntStartPos, 0);
    } else {
      // The lists wrote the record as they changed; closing takes nothing back.
      EXPECT_NE(Grid(), confirmed) << int(way);
      EXPECT_EQ(AppSettings::CheckBoardGridType, 3) << int(way);
      EXPECT_EQ(AppSettings::CheckBoardSize, 16) << int(way);
      EXPECT_EQ(AppSettings::RGBWorkingSpace, 2) << int(way);
      EXPECT_TRUE(AppSettings::UseUpperCase) << int(way);
      EXPECT_EQ(AppSettings::MarchingAntStartPos, 3) << int(way);
      // Back to the confirmed values for the next way.
      d = Open(1);
      d->CmbGridType()->SetListIndex(8);
      d->CmbGridSize()->SetListIndex(2);
      d->CmbRGB()->SetListIndex(0);
      d->CmbAppendixcCase()->SetListIndex(0);
      d->OptAntStartPos(0)->click();
      d->CmdOk()->click();
      ASSERT_EQ(Grid(), confirmed);
    }
    // The number boxes are not touched in the loop, so 30 from the first OK must survive all three
    // ways of closing.
    EXPECT_EQ(AppSettings::MaxHistoryStep, 30);
  }
}

}  // namespace
