/*
 * Runs the window with its real navigator, info and histogram pages and checks how stored settings
 * and page changes affect the panel width and the readouts. The upper panels stay recorders,
 * joined with the real lower pages into one set of side panels. Settings have to be stored and
 * read in before the window starts, because the pages take their first state from them.
 */
#include <QLabel>

#include "app/frm_main_lower_panels.h"
#include "app/side_panel_parts.h"
#include "frm_main_fixture.h"
#include "panels/histogram/histogram_panel.h"
#include "panels/info/info_panel.h"
#include "panels/side_panel/lower_panels.h"

namespace frm_main_test {
namespace {

namespace SS = platform::SettingsStore;

// The window with its real navigator, info and histogram pages.
class LowerPages : public FrmMainFixture {
 protected:
  void TearDown() override {
    // The window goes first, while the pages and the joined panels it was given are still alive.
    window_.reset();
    FrmMainFixture::TearDown();
  }
  FrmMain& StartWithPages(std::vector<std::string> files = {}) {
    // The pages are attached after the window is built but before it loads, so loading already
    // reaches them.
    return Start(std::move(files), &parts, [this](FrmMain& w) { lower.Attach(w); });
  }
  // Stores values as an earlier run would have left them and reads them in.
  static void Stored(std::initializer_list<std::array<const char*, 3>> rows) {
    // Each row is section, key and value. Values are stored as text, which lets a test store words
    // where a number belongs.
    for (const auto& r : rows) SS::SaveSetting(r[0], r[1], r[2]);
    AppSettings::LoadSettings();
  }
  int ViewWidth() { return W().Canvas(Shell::TabCanvasMap[0])->Widget()->width(); }
  std::string Caption(int32_t readout, int32_t i) {
    return lower.Pages()->Info().ReadoutLabel(readout, i)->text().toStdString();
  }

  LowerSidePanels lower;
  // The recording upper panels beside the real lower pages.
  SidePanelParts parts{panels, lower};
};

TEST_F(LowerPages, InfoTabAfterTheExtendedHistogramWidensTheDocuments) {
  StartWithPages({Picture("a.bmp")});
  // Setting the mode changes nothing on screen yet; the click on page 2 is what widens the panel
  // to 275.
  AppSettings::HistViewMode = 1;
  lower.TabPanOrInfoTabClick(2);
  ASSERT_EQ(W().PanelWidth(), 275);
  const int narrow = ViewWidth();
  lower.TabPanOrInfoTabClick(1);
  EXPECT_EQ(W().PanelWidth(), 210);
  // The panel shrinks from 275 to 210, and the views gain exactly those 65.
  EXPECT_EQ(ViewWidth(), narrow + 65);
  EXPECT_EQ(W().PicPanel()->width(), 210);
  EXPECT_TRUE(lower.Pages()->Info().isVisibleTo(W().PicHistGramAndInfo()));
}

TEST_F(LowerPages, StoredPageAndViewOpenAtOnce) {
  Stored({{"PanAndInfo", "ActiveTab", "2"}, {"HistGram", "HistViewMode", "2"}});
  StartWithPages({Picture("a.bmp")});
  EXPECT_EQ(W().TabPanOrInfo()->ActiveTab(), 2);
  EXPECT_EQ(W().PanelWidth(), 275);
  panels::HistogramPanel& h = lower.Pages()->Histogram();
  EXPECT_TRUE(h.isVisibleTo(W().PicHistGramAndInfo()));
  EXPECT_TRUE(h.FrameOtherHist()->isVisibleTo(&h));
  // This readout shows the number of pixels, so it has to equal width times height of the open
  // image.
  EXPECT_EQ(h.Info(3), std::to_string(W().ActiveCanvas().Cimg()->Width() * W().ActiveCanvas().Cimg()->Height()));
}

TEST_F(LowerPages, StoredValuesOutOfRangeGiveTheDefaults) {
  // One value too high for a page, one negative, one past the last model and one that is no
  // number: each must fall back by itself to its default.
  Stored({{"PanAndInfo", "ActiveTab", "9"},
          {"HistGram", "HistViewMode", "-1"},
          {"InfoPanel", "SelectedModeOne", "6"},
          {"InfoPanel", "SelectedModeTwo", "x"}});
  StartWithPages({Picture("a.bmp")});
  EXPECT_EQ(W().TabPanOrInfo()->ActiveTab(), 0);
  EXPECT_EQ(W().PanelWidth(), 210);
  EXPECT_EQ(AppSettings::HistViewMode, 0);
  EXPECT_EQ(Caption(0, 0), "R:");
  EXPECT_EQ(Caption(1, 0), "C:");
}

TEST_F(LowerPages, StoredReadoutModelsAreRestored) {
  Stored({{"InfoPanel", "SelectedModeOne", "0"}, {"InfoPanel", "SelectedModeTwo", "5"}});
  StartWithPages();
  EXPECT_EQ(Caption(0, 0), "K:");
  // This model has a single value, so the second caption of the first readout is hidden.
  EXPECT_FALSE(lower.Pages()->Info().ReadoutLabel(0, 1)->isVisibleTo(&lower.Pages()->Info()));
  EXPECT_EQ(Caption(1, 0), "L:");
  EXPECT_EQ(AppSettings::SelectedModeOne, 0);
  EXPECT_EQ(AppSettings::SelectedModeTwo, 5);
}

}  // namespace
}  // namespace frm_main_test
