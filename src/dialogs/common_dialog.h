#pragma once
#include <cstdint>
#include <string>
#include <vector>

class QWidget;
class FrmPreview;

// The editor's one open and save dialog, used by the File menu and by every dialog that
// loads or saves files of its own (gradients, colour tables, selections, textures).
namespace CommonDialog {

// filter: "Desc|*.a;*.b|Desc2|*.c"; replaced by its converted (NUL-separated) form.
// filterIndex: 1-based type to preselect, 0 to choose from fileName; on confirmation the
// chosen type's 1-based position. Returns "" when cancelled; for an open dialog the chosen
// paths ended by NULs and closed by one more NUL (take the text before the first NUL, or
// pass it to SplitMultiSelect), for a save dialog the chosen path.
// previewForm: the preview panel to embed, only with isOpen. It stays the caller's:
// the dialog gives it back hidden, with its previews abandoned, when it closes.
// Confirming sets AppSettings::OpenFileFormatIndex; a view mode the user picked is
// kept in AppSettings::OpenFileViewMode.
std::string ShowFileDialog(QWidget* owner, const std::string& fileName, const std::string& initialDir,
                           std::string& filter, int32_t& filterIndex, const std::string& title, bool isOpen,
                           FrmPreview* previewForm = nullptr);

// While one lives, an open dialog lets the user choose one file only.
class SingleFileChoice {
 public:
  SingleFileChoice();
  ~SingleFileChoice();
  SingleFileChoice(const SingleFileChoice&) = delete;
  SingleFileChoice& operator=(const SingleFileChoice&) = delete;
  static bool Active();
};

// The full paths of an open dialog's result.
void SplitMultiSelect(std::vector<std::string>& files, const std::string& text);

// Stands in for the dialog itself: tests install one that answers without showing a
// window. ShowFileDialog hands every call to the installed provider.
class FileDialogProvider {
 public:
  virtual ~FileDialogProvider() = default;
  virtual std::string ShowFileDialog(QWidget* owner, const std::string& fileName, const std::string& initialDir,
                                     std::string& filter, int32_t& filterIndex, const std::string& title,
                                     bool isOpen, FrmPreview* previewForm) = 0;
};

// Null restores the real dialog.
void SetFileDialogProvider(FileDialogProvider* provider);

}  // namespace CommonDialog
