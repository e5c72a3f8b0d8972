// The main window's start-up steps, in the order they run.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <thread>

#include "app/frm_main.h"
#include "app/main_menu.h"
#include "app/shell_state.h"
#include "controls/cool_tabs.h"
#include "controls/menus/hook_menu.h"
#include "controls/messages/message_layer.h"
#include "controls/xp_combox.h"
#include "platform/ui/common_dialog.h"
#include "settings/app_settings.h"

namespace {

// Most document slots: the tab map has room for 32 tabs.
int32_t SlotCount() { return std::clamp<int32_t>(AppSettings::MaxOpenFileCount, 1, int32_t(Shell::kMostTabs)); }

void Fill(controls::XpCombox& list, std::initializer_list<const char*> rows) {
  for (const char* row : rows) {
    if (*row) {
      list.AddItem(QString::fromUtf8(row));
    } else {
      // A separator: an empty row the list draws as a line and refuses to choose.
      list.AddItem(QString(), 0, std::nullopt, 0, 0xFFFFFF, -1);
    }
  }
}

int32_t SwatchCellSizeOf(int32_t viewStyle) {
  switch (viewStyle) {
    case 1:
    case 2:
      return 20;
    case 3:
      return 34;
    default:
      return 12;
  }
}

// A window manager maximises a window some time after it was asked to, and documents
// pick their zoom by the document area they get. So the documents named on the command
// line wait until the window is on the screen and covers the free area, or has kept
// its size a while (a window manager may not maximise at all), and never very long.
void AwaitMaximisedPlacement(QWidget& window) {
  constexpr qint64 kMostWaitMs = 2000, kSettledMs = 300;
  QElapsedTimer clock;
  clock.start();
  QSize size = window.size();
  qint64 sizeSince = 0;
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const qint64 now = clock.elapsed();
    if (window.size() != size) {
      size = window.size();
      sizeSince = now;
    }
    const QWindow* native = window.windowHandle();
    const QScreen* screen = window.screen();
    if (native && native->isExposed()) {
      if (screen && window.frameGeometry().size() == screen->availableGeometry().size()) return;
      if (now - sizeSince >= kSettledMs) return;
    }
    if (now >= kMostWaitMs) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

void FrmMain::Load() {
  Shell::FrmMainInstance = this;
  MainWindowServices::SidePanels& panels = *services_.Panels;

  // The option lists of the tool options, then the tool box as it was left.
  Fill(*optionLists_[0], {"正常", "固定长宽比", "固定大小"});
  Fill(*optionLists_[1], {"交替模式", "环绕模式"});
  Fill(*optionLists_[2], {"单行", "单列", "单列和单列"});
  Fill(*optionLists_[3], {"取样点", "3×3 平均", "5×5 平均"});
  Fill(*optionLists_[4], {"正常", "溶解", "", "变暗", "正片叠底", "颜色加深", "线性加深", "深色", "",
                          "变亮", "滤色", "颜色减淡", "线性减淡", "浅色", "", "叠加", "柔光", "强光",
                          "亮光", "线性光", "点光", "实色混合", "", "差值", "排除", "减去", "划分", "",
                          "色相", "饱和度", "颜色", "明度"});
  Fill(*optionLists_[5], {"前景", "纹理"});
  panels.DrawForeColor();
  panels.DrawBackColor();
  panels.ToolButtonClick(AppSettings::LastSelectedTool);
  // The colour dialog is only preloaded: nothing shows.
  CommonDialog::ShowColorDialog(this, 0, true, nullptr, "颜色", true);

  // Menus: icons, the skin, the recent files, and the state for a window without an image.
  LoadMenuIcons();
  hookMenu_->Init(platform::HandleOf(this));
  LoadRecentFiles();
  UpdateMenuState(*views_[0]);

  // Side-panel pictures, tables and flags.
  LoadPanelPictures();
  PenColor = AppSettings::NavigatorBorderColor;
  panels.FillHistogramChannelList();
  ShowStatistics = AppSettings::HistShowStatistics;
  UseOriginalColor = AppSettings::HistUseOriginalColor;
  SelectedSwatchIndex = -1;
  ApplySidePanelSettings();

  if (layout()) layout()->activate();
  LayoutDocumentArea();
  slotTable_.assign(size_t(SlotCount()), -1);
  Shell::ActiveCanvasIndex = 0;
  views_.resize(slotTable_.size());

  showMaximized();
  LayoutDocumentArea();
  QCoreApplication::processEvents();
  // The documents named on the command line, in their order, placed in the maximised
  // window's document area, as File > Open would place them.
  if (!commandLineFiles_.empty()) AwaitMaximisedPlacement(*this);
  OpenDocuments(commandLineFiles_);
  loaded_ = true;

  Shell::MusicState = 2;
  services_.Music->Start();
}

void FrmMain::ApplySidePanelSettings() {
  SwatchCellSize = SwatchCellSizeOf(AppSettings::SwatchViewStyle);
  LayoutSidePanel();

  // The stored pages; setting them raises no tab event, so the lower page is shown here.
  tabColorAndPalette_->SetActiveTab(AppSettings::ColorActiveTab);
  tabPanOrInfo_->SetActiveTab(AppSettings::PanAndInfoActiveTab);
  const bool swatches = tabColorAndPalette_->ActiveTab() != 0;
  MainWindowServices::SidePanels& panels = *services_.Panels;
  panels.TabPanOrInfoTabClick(tabPanOrInfo_->ActiveTab());
  ActiveReadout = 0;
  panels.ColorSpaceClick(AppSettings::SelectedModeOne);
  ActiveReadout = 1;
  panels.ColorSpaceClick(AppSettings::SelectedModeTwo);
  if (swatches) {
    panels.LayoutSwatchGrid(true);
    panels.DrawSwatchGrid();
  } else {
    panels.ConfigureColorSliders();
    panels.RefreshColorPanel(false);
  }
  if (!swatches) picColorPanel_->raise();
  picColorPatch_->setVisible(swatches);
  picColorPanel_->setVisible(!swatches);
}
