// Swatch files through the real main window: the swatch page's menu saves the list,
// loads a file after it or in its place through the editor's file dialog, refuses a
// damaged file, and the grid shows every new list at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QFileDialog>
#include <QMenu>

#include "app/frm_main.h"
#include "color/colour_sets.h"
#include "panels/swatches/swatch_panel.h"
#include "panels/tool_box/picture_box.h"
#include "settings/app_settings.h"
#include "support/recording_message_box.h"
#include "support/when_shown.h"
#include "support/window/real_window.h"

namespace {

namespace S = AppSettings;

class WindowSwatchFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::RealWindow::ClickText(&w.Window(), QStringLiteral("色板")));
    menu = w.Window().PicColorPatch()->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
  }
  panels::SwatchPanel& Panel() { return *w.Parts().Upper().Swatches(); }
  void Choose(const char* item) {
    for (QAction* a : menu->actions())
      if (a->text() == QString::fromUtf8(item)) {
        a->trigger();
        test::RealWindow::Settle();
        return;
      }
    ADD_FAILURE() << "no item " << item;
  }
  // The next file dialog gets `path` typed in and confirmed; its filters are kept.
  void Answer(const std::string& path) {
    test::WhenShown<QFileDialog>([this, path](QFileDialog& dlg) {
      filters = dlg.nameFilters();
      dlg.selectFile(QString::fromStdString(path));
      static_cast<QDialog&>(dlg).accept();
    });
  }
  // The colour the small thumbnail grid shows inside swatch cell i (16 to a row).
  QColor CellColor(int i) {
    const QImage& grid = w.Parts().Upper().Swatches()->Palette()->Backing();
    return grid.pixelColor((i % 16) * 12 + 5, (i / 16) * 12 + 5);
  }
  static QColor ColorOf(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
  static void ListsAgree() {
    EXPECT_EQ(S::SwatchColors.size(), size_t(S::SwatchCount));
    EXPECT_EQ(S::SwatchNames.size(), size_t(S::SwatchCount));
  }

  test::RealWindow w;
  QMenu* menu = nullptr;
  QStringList filters;
};

TEST_F(WindowSwatchFiles, SavedLoadedAfterAndInPlaceAndDamagedRefused) {
  ASSERT_EQ(S::SwatchViewStyle, 0);
  const QColor ground(236, 233, 216);
  // A built-in set in place of the list: the grid shows it at once.
  test::MessageBoxes().QueuedReplies = {MessageBox::Reply{MessageBox::IdYes}};
  Choose("照片滤镜颜色");
  ASSERT_EQ(S::SwatchCount, 20);
  EXPECT_EQ(CellColor(19), ColorOf(S::SwatchColors[19]));
  EXPECT_EQ(CellColor(20), ground);

  const std::string saved = w.Dir() + "/photo";
  Answer(saved);
  Choose("存储色板");
  ASSERT_TRUE(std::filesystem::exists(saved + ".Swa")) << "the dialog gives the type's extension";
  EXPECT_TRUE(filters.join(QLatin1Char('|')).contains(QStringLiteral("*.Swa"))) << filters.join(QLatin1Char('|')).toStdString();
  {
    std::ifstream in(saved + ".Swa", std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "20\r");
  }

  // Back to the default set, then the file after it.
  test::MessageBoxes().QueuedReplies = {MessageBox::Reply{MessageBox::IdYes}};
  Choose("复位色板");
  ASSERT_EQ(S::SwatchCount, 122);
  Answer(saved + ".Swa");
  Choose("载入色板");
  ASSERT_EQ(S::SwatchCount, 142);
  ListsAgree();
  EXPECT_EQ(S::SwatchNames[122], ColorTables::PhotoFilterColorNames[0]);
  EXPECT_EQ(S::SwatchNames[141], ColorTables::PhotoFilterColorNames[19]);
  EXPECT_EQ(S::SwatchNames[0], ColorTables::DefaultSwatchNames[0]);
  EXPECT_EQ(CellColor(141), ColorOf(S::SwatchColors[141]));

  // In place of the list.
  Answer(saved + ".Swa");
  Choose("替换色板");
  ASSERT_EQ(S::SwatchCount, 20);
  ListsAgree();
  EXPECT_EQ(S::SwatchNames[0], ColorTables::PhotoFilterColorNames[0]);
  EXPECT_EQ(CellColor(20), ground);

  // Damaged files: refused with a message, the list as it was.
  const std::vector<std::string> damaged = {"5\r\n\"a\"\r\n1\r\n", "2\r\n\"a\"\r\n\"b\"\r\n1\r\nred\r\n", ""};
  for (size_t k = 0; k < damaged.size(); ++k) {
    SCOPED_TRACE(k);
    const std::string path = w.Dir() + "/damaged" + std::to_string(k) + ".Swa";
    std::ofstream(path, std::ios::binary) << damaged[k];
    test::MessageBoxes().Shown.clear();
    Answer(path);
    Choose(k == 0 ? "载入色板" : "替换色板");
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能载入色板,文件已损坏或不是色板文件:damaged" + std::to_string(k) + ".Swa");
    EXPECT_EQ(S::SwatchCount, 20);
    ListsAgree();
    EXPECT_EQ(S::SwatchNames[0], ColorTables::PhotoFilterColorNames[0]);
  }

  // A cancelled dialog changes nothing.
  test::WhenShown<QFileDialog>([](QFileDialog& dlg) { static_cast<QDialog&>(dlg).reject(); });
  Choose("载入色板");
  EXPECT_EQ(S::SwatchCount, 20);
}

}  // namespace
