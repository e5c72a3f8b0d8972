// Writing the settings back when the window unloads.
#include "app/frm_main.h"
#include "controls/cool_tabs.h"
#include "settings/app_settings.h"

void FrmMain::SaveSettings() {
  // The window's own values join the shared settings, which go to the store in one write.
  AppSettings::ColorActiveTab = tabColorAndPalette_->ActiveTab();
  AppSettings::PanAndInfoActiveTab = tabPanOrInfo_->ActiveTab();
  AppSettings::HistShowStatistics = ShowStatistics;
  AppSettings::HistUseOriginalColor = UseOriginalColor;
  AppSettings::RecentFiles = recentFiles_.Names();
  AppSettings::SaveSettings();
}
