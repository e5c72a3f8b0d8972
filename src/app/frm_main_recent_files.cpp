// The recent-file list, its menu and its settings section.
#include <QAction>
#include <algorithm>
#include <charconv>

#include "app/frm_main.h"
#include "app/main_menu.h"
#include "settings/app_settings.h"
#include "platform/message_box.h"
#include "image/utility_files.h"
#include "platform/settings_store.h"

namespace {

namespace SS = platform::SettingsStore;
constexpr const char* kSection = "HistoryDocument";

int64_t StoredCount() {
  const std::string text = SS::GetSetting(kSection, "FileCount", "0");
  int64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return ec == std::errc() ? n : 0;
}

// The rows the menu shows: never more than the list holds or its 16 rows.
int32_t ShownRows(int32_t count) {
  return std::min({count, std::max<int32_t>(AppSettings::MaxHistoryListCount, 0), RecentFileList::kMostNames});
}

}  // namespace

void FrmMain::LoadRecentFiles() {
  recentFiles_.Clear();
  const int64_t stored = StoredCount();
  // The stored count is read no further than the menu's limit: a damaged or edited
  // count cannot reach past the list.
  const int32_t count = int32_t(std::clamp<int64_t>(stored, 0, ShownRows(RecentFileList::kMostNames)));
  std::vector<std::string> names;
  for (int32_t i = 1; i <= count; ++i) names.push_back(SS::GetSetting(kSection, "FileName" + std::to_string(i), ""));
  recentFiles_.Assign(names);
  UpdateFileHistoryMenu();
}

void FrmMain::AddRecentFile(const std::string& fileName) {
  recentFiles_.Add(fileName);
  UpdateFileHistoryMenu();
  if (QAction* clear = menu_->Item("ClearHistory")) clear->setEnabled(true);
}

void FrmMain::UpdateFileHistoryMenu() {
  if (QAction* history = menu_->Item("File", 3)) history->setEnabled(recentFiles_.Count() > 0);
  const int32_t shown = ShownRows(recentFiles_.Count());
  for (int16_t i = 0; i < RecentFileList::kMostNames; ++i) {
    QAction* row = menu_->Item("HistoryFileList", i);
    if (!row) continue;
    if (i < shown) {
      // The full path as it is; an ampersand in it is no mnemonic.
      QString caption = QString::fromStdString(recentFiles_.Names()[size_t(i)]);
      caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
      menu_->SetCaption(row, caption);
    }
    row->setVisible(i < shown);
  }
}

void FrmMain::OpenRecentFile(int16_t index) {
  if (index < 0 || index >= recentFiles_.Count()) return;
  const std::string path = recentFiles_.Names()[size_t(index)];
  if (Utility::FileExists(path)) {
    OpenDocument(path);
  } else {
    MessageBox::ShowMessageBox("无法打开所选的项目，因为找不到该文件.", 0, "", 5);
  }
}

void FrmMain::ClearHistory() {
  {
    SS::Batch batch;
    for (int32_t p = recentFiles_.Count(); p >= 1; --p) SS::DeleteSetting(kSection, "FileName" + std::to_string(p));
  }
  recentFiles_.Clear();
  UpdateFileHistoryMenu();
  if (QAction* clear = menu_->Item("ClearHistory")) clear->setEnabled(false);
}
