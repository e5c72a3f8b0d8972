// The real main window's menus after steps that change the image's size, and the View
// menu's screen modes.
#include <gtest/gtest.h>

#include <QAction>
#include <QScreen>

#include "app/frm_main.h"
#include "image/cimage.h"
#include "platform/settings_store.h"
#include "support/window/real_window.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/surface_widget.h"

namespace {

class WindowMenus : public ::testing::Test {
 protected:
  void SetUp() override { view = &w.Open(w.Copy("app/photo24.bmp")); }
  // Selects image pixels 10..29 x 8..21 with the rectangle marquee, hard edged.
  void SelectPart() {
    AppSettings::RectFeatherRadius = 0;
    w.Key(Qt::Key_M);
    const int32_t half = int32_t(view->ZoomFactor() / 2);
    w.Drag({{view->ImageToScreenX(10) + half, view->ImageToScreenY(8) + half},
            {view->ImageToScreenX(20) + half, view->ImageToScreenY(15) + half},
            {view->ImageToScreenX(29) + half, view->ImageToScreenY(21) + half}});
    ASSERT_FALSE(view->Selection->UseDefaultSetting());
  }
  bool On(const char* array, int16_t index) { return w.Item(array, index)->isEnabled(); }
  // The items that tell a selection from none.
  void ExpectSelectionMenus(bool selected) {
    EXPECT_EQ(On("Selection", 1), selected) << "deselect";
    EXPECT_EQ(On("Selection", 2), selected) << "invert selection";
    EXPECT_EQ(On("Analysis", 0), !selected) << "analysis of the whole image";
    // The equalise caption: with "..." (a dialog asks what to equalise) only for a selection.
    EXPECT_EQ(w.Item("Adjust", 21)->text().contains(QStringLiteral("色调均化(&Q)...")), selected);
  }

  test::RealWindow w;
  ::Canvas* view = nullptr;
};

TEST_F(WindowMenus, EveryMenuFollowsCropQuarterTurnsAndTheirUndo) {
  struct Step { const char* array; int16_t index; int32_t width, height; } steps[] = {
      {"ImageS", 4, 20, 14},        // crop to the selection
      {"RotateCanvas", 1, 30, 40},  // a quarter turn
      {"RotateCanvas", 2, 30, 40},  // a quarter turn back
  };
  for (const Step& s : steps) {
    SelectPart();
    ExpectSelectionMenus(true);
    ASSERT_TRUE(w.Trigger(s.array, s.index)) << s.array << s.index;
    EXPECT_EQ(view->Cimg->Width(), s.width) << s.array << s.index;
    EXPECT_EQ(view->Cimg->Height(), s.height);
    EXPECT_TRUE(view->Selection->UseDefaultSetting()) << s.array << s.index;
    ExpectSelectionMenus(false);
    EXPECT_FALSE(w.Trigger("Selection", 2)) << "no selection to invert";

    ASSERT_TRUE(w.Trigger("Edit", 0));
    EXPECT_EQ(view->Cimg->Width(), 40);
    EXPECT_FALSE(view->Selection->UseDefaultSetting());
    ExpectSelectionMenus(true);
    ASSERT_TRUE(w.Trigger("Edit", 1));
    ExpectSelectionMenus(false);
    ASSERT_TRUE(w.Trigger("Edit", 0));
    ASSERT_TRUE(w.Trigger("Selection", 1));
  }
}

TEST_F(WindowMenus, LeavingFullScreenRestoresTheMaximisedWindowAndTheViewFollowsBothWays) {
  // A rectangle an earlier session left; full screen stores the window's own.
  platform::SettingsStore::SaveSetting("FormPos", "Left", "100");
  platform::SettingsStore::SaveSetting("FormPos", "Top", "80");
  platform::SettingsStore::SaveSetting("FormPos", "Width", "895");
  platform::SettingsStore::SaveSetting("FormPos", "Height", "630");
  FrmMain& m = w.Window();
  m.showMaximized();
  test::RealWindow::Settle();
  ASSERT_TRUE(m.isMaximized());
  const QRect maximised = m.frameGeometry();
  // The view fills the document area, whatever size the window has.
  auto viewFillsTheDocumentArea = [&] {
    const QSize client = m.ClientArea()->size();
    EXPECT_EQ(view->size(), QSize(client.width() - 38 - 210, client.height() - 31 - 21));
    EXPECT_EQ(view->PicCanvas()->size(), view->size() - QSize(34, 34));
  };
  viewFillsTheDocumentArea();

  ASSERT_TRUE(w.Trigger("View", 14));
  test::RealWindow::Settle();
  EXPECT_TRUE(m.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w.Item("View", 14)->isChecked());
  EXPECT_EQ(m.geometry(), m.screen()->geometry());
  viewFillsTheDocumentArea();
  const QRect stored(std::stoi(platform::SettingsStore::GetSetting("FormPos", "Left", "")),
                     std::stoi(platform::SettingsStore::GetSetting("FormPos", "Top", "")),
                     std::stoi(platform::SettingsStore::GetSetting("FormPos", "Width", "")),
                     std::stoi(platform::SettingsStore::GetSetting("FormPos", "Height", "")));
  EXPECT_EQ(stored, maximised) << "the outside of the window as it was";

  ASSERT_TRUE(w.Trigger("View", 13));
  test::RealWindow::Settle();
  EXPECT_TRUE(m.isMaximized());
  EXPECT_FALSE(m.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w.Item("View", 13)->isChecked());
  EXPECT_EQ(m.frameGeometry(), maximised);
  viewFillsTheDocumentArea();
}

}  // namespace
