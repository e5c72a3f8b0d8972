#include "settings/settings_warnings.h"

#include <string>

#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace SettingsWarnings {

namespace {

namespace SS = platform::SettingsStore;

constexpr int32_t kExclamation = 0x30;

}  // namespace

void ReportUnreadableFile() {
  const SS::ReadProblem problem = SS::TakeReadProblem();
  if (problem.Path.empty()) return;
  std::string text = "设置文件“" + problem.Path + "”无法读取";
  text += problem.MovedTo.empty() ? "。" : "，已改名为“" + problem.MovedTo + "”。";
  text += "\n本次使用默认设置。";
  MessageBox::ShowMessageBox(text, kExclamation, "", 0);
}

void ReportUnwrittenChanges() {
  if (!SS::HasUnwrittenChanges()) return;
  const std::string text =
      "设置无法写入“" + SS::FilePath() + "”。\n请检查该文件夹的写入权限；本次的设置更改未能保存。";
  MessageBox::ShowMessageBox(text, kExclamation, "", 0);
}

}  // namespace SettingsWarnings
