#include "dialogs/common_dialog.h"

namespace CommonDialog {
namespace {
FileDialogProvider* g_provider = nullptr;
}

void SetFileDialogProvider(FileDialogProvider* provider) { g_provider = provider; }

std::string ShowFileDialog(QWidget* owner, const std::string& fileName, const std::string& initialDir,
                           std::string& filter, int32_t& filterIndex, const std::string& title, bool isOpen,
                           FrmPreview* previewForm) {
  if (g_provider)
    return g_provider->ShowFileDialog(owner, fileName, initialDir, filter, filterIndex, title, isOpen, previewForm);
  return "";
}

void SplitMultiSelect(std::vector<std::string>& files, const std::string& text) {
  files.clear();
  if (!text.empty()) files.push_back(text.substr(0, text.find('\0')));
}

}  // namespace CommonDialog
