#include "dialogs/common_dialog.h"

#include <utility>

#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "dialogs/file_dialog_file_check.h"
#include "dialogs/file_dialog_filter.h"
#include "dialogs/file_dialog_layout.h"
#include "dialogs/file_dialog_list_texts.h"
#include "dialogs/file_dialog_names.h"
#include "dialogs/file_dialog_views.h"
#include "dialogs/frm_preview.h"
#include "settings/app_settings.h"

namespace CommonDialog {
namespace {

FileDialogProvider* g_provider = nullptr;
int32_t g_singleFileChoices = 0;
// The pattern of the type selected when the last dialog closed.
std::string g_currentPattern;

constexpr int kExtraWidth = 150;
constexpr int kExtraHeight = 120;

QLineEdit* NameField(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// The 0-based position of the chosen type; the combo box tells apart types that
// share a description.
int32_t SelectedTypeIndex(QFileDialog& dialog, const QStringList& names) {
  if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    if (combo->currentIndex() >= 0 && combo->currentIndex() < names.size()) return combo->currentIndex();
  return int32_t(names.indexOf(dialog.selectedNameFilter()));
}

void SetLabels(QFileDialog& dialog, bool isOpen) {
  dialog.setLabelText(QFileDialog::LookIn, isOpen ? QStringLiteral("查找范围(&I):") : QStringLiteral("保存在(&I):"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名(&N):"));
  dialog.setLabelText(QFileDialog::FileType, isOpen ? QStringLiteral("文件类型(&T):") : QStringLiteral("保存类型(&T):"));
  dialog.setLabelText(QFileDialog::Accept, isOpen ? QStringLiteral("打开(&O)") : QStringLiteral("保存(&S)"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消(&C)"));
  // Without a buddy a label shows its "&" instead of making a mnemonic.
  const std::pair<const char*, const char*> buddies[] = {{"lookInLabel", "lookInCombo"},
                                                         {"fileTypeLabel", "fileTypeCombo"}};
  for (const auto& [label, field] : buddies) {
    auto* l = dialog.findChild<QLabel*>(QLatin1String(label));
    auto* w = dialog.findChild<QWidget*>(QLatin1String(field));
    if (l && w && !l->buddy()) l->setBuddy(w);
  }
}

// Completions belong to the name being typed. Entering a folder (a typed one too) ends
// them: left open, the list would cover the preview and swallow the next click.
void EndCompletionsOnFolderChange(QFileDialog& dialog) {
  QLineEdit* field = NameField(dialog);
  auto* files = dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
  if (!field || !files) return;
  QObject::connect(files, &QFileSystemModel::rootPathChanged, field, [field] {
    if (QCompleter* completer = field->completer(); completer && completer->popup()) completer->popup()->hide();
  });
}

// Enlarged by 150 x 120 (and the panel's height) and centred, within the screen.
void LayoutFileDialog(QFileDialog& dialog, QWidget* owner, QWidget* panel) {
  QSize size = dialog.sizeHint() + QSize(kExtraWidth, kExtraHeight);
  if (panel) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid) {
      grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
      panel->show();
      size.rheight() += panel->height();
    }
  }
  FitToScreen(dialog, owner, size);
  // The real frame is known once the window is up.
  QTimer::singleShot(0, &dialog, [&dialog, owner, size] { FitToScreen(dialog, owner, size); });
}

std::string RunFileDialog(QWidget* owner, const std::string& fileName, const std::string& initialDir,
                          std::string& filter, int32_t& filterIndex, const std::string& title, bool isOpen,
                          FrmPreview* previewForm) {
  filter = ConvertFilter(filter);
  if (!fileName.empty() && filterIndex == 0) filterIndex = GetFilterIndexForFile(filter, fileName);
  const std::string converted = filter;
  const QStringList names = QtNameFilters(converted);

  QFileDialog dialog(owner, QString::fromStdString(title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setAcceptMode(isOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(!isOpen                       ? QFileDialog::AnyFile
                     : SingleFileChoice::Active() ? QFileDialog::ExistingFile
                                                  : QFileDialog::ExistingFiles);
  SetLabels(dialog, isOpen);
  FileListViews views(dialog, UseFileListTexts(dialog));
  EndCompletionsOnFolderChange(dialog);
  dialog.setNameFilters(names);
  // A position past the last type keeps the dialog's own choice.
  if (filterIndex >= 1 && filterIndex <= names.size()) dialog.selectNameFilter(names[filterIndex - 1]);
  if (!initialDir.empty()) {
    // A start given as a file's path starts in its folder: the dialog would otherwise list
    // that one file whatever type is chosen.
    const QFileInfo start(QString::fromStdString(initialDir));
    dialog.setDirectory(start.exists() && !start.isDir() ? start.absolutePath() : start.filePath());
  }
  if (!fileName.empty()) dialog.selectFile(QString::fromStdString(fileName));
  if (!isOpen) {
    // The extension of the chosen type is appended before the dialog checks for an
    // existing file, so that the overwrite prompt sees the name that is written.
    dialog.setDefaultSuffix(
        QString::fromStdString(DefaultSuffixOfPattern(FilterPattern(converted, SelectedTypeIndex(dialog, names)))));
  }
  views.Show(AppSettings::OpenFileViewMode);
  const int32_t initialMode = views.Mode();

  // An open dialog starts, and enters every folder, with an empty name field.
  auto clearName = [&dialog] {
    if (QLineEdit* field = NameField(dialog)) field->clear();
  };
  if (isOpen) {
    clearName();
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, clearName);
  }

  QWidget* panel = previewForm ? previewForm->PicOpen : nullptr;
  if (previewForm) {
    previewForm->Load();
    QObject::connect(&dialog, &QFileDialog::currentChanged, previewForm, [previewForm](const QString& current) {
      const std::string path = TrimAtNull(current.toStdString());
      if (!path.empty() && IsPreviewableFile(path))
        previewForm->UpdateThumb(path);
      else
        previewForm->ClearThumb(path);
    });
  }

  if (!isOpen) {
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &names, &converted] {
      QLineEdit* field = NameField(dialog);
      const std::string typed = field ? TrimAtNull(field->text().toStdString()) : std::string();
      const std::string name = StripTypedExtension(typed);
      const std::string pattern = FilterPattern(converted, SelectedTypeIndex(dialog, names));
      if (pattern.size() > 2) dialog.setDefaultSuffix(QString::fromStdString(DefaultSuffixOfPattern(pattern)));
      if (field) field->setText(QString::fromStdString(name));
    });
  }

  QObject::connect(&dialog, &QFileDialog::accepted, &dialog, [&dialog, &names] {
    AppSettings::OpenFileFormatIndex = SelectedTypeIndex(dialog, names);
  });

  QObject::connect(&dialog, &QFileDialog::finished, &dialog, [&] {
    g_currentPattern = FilterPattern(converted, SelectedTypeIndex(dialog, names));
    // Only a mode the user chose is written back, so other stored ids survive.
    if (views.Mode() != initialMode) AppSettings::OpenFileViewMode = views.Mode();
    if (panel) {
      if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->removeWidget(panel);
      panel->hide();
      panel->setParent(previewForm);
      panel->move(0, 0);
      previewForm->Unload();
    }
  });

  LayoutFileDialog(dialog, owner, panel);
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  if (!confirmed) return "";
  filterIndex = SelectedTypeIndex(dialog, names) + 1;

  std::vector<std::string> chosen;
  for (const QString& f : dialog.selectedFiles()) chosen.push_back(f.toStdString());
  if (chosen.empty()) return "";
  if (isOpen) return BuildOpenResult(chosen);
  // The open result's appended extension would stand behind its closing NULs, where no
  // caller reads it; only a save name gets one.
  return AppendPatternExtension(TrimAtNull(chosen.front()), g_currentPattern);
}

}  // namespace

void SetFileDialogProvider(FileDialogProvider* provider) { g_provider = provider; }

SingleFileChoice::SingleFileChoice() { ++g_singleFileChoices; }
SingleFileChoice::~SingleFileChoice() { --g_singleFileChoices; }
bool SingleFileChoice::Active() { return g_singleFileChoices > 0; }

std::string ShowFileDialog(QWidget* owner, const std::string& fileName, const std::string& initialDir,
                           std::string& filter, int32_t& filterIndex, const std::string& title, bool isOpen,
                           FrmPreview* previewForm) {
  if (g_provider)
    return g_provider->ShowFileDialog(owner, fileName, initialDir, filter, filterIndex, title, isOpen, previewForm);
  return RunFileDialog(owner, fileName, initialDir, filter, filterIndex, title, isOpen, isOpen ? previewForm : nullptr);
}

void SplitMultiSelect(std::vector<std::string>& files, const std::string& text) {
  files.clear();
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\0', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const size_t n = parts.size() - 1;
  if (n <= 2) {
    files.push_back(parts[0]);
    return;
  }
  const std::string& folder = parts[0];
  const bool endsWithSeparator = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
  for (size_t i = 1; i + 2 <= n; ++i) files.push_back(endsWithSeparator ? folder + parts[i] : folder + "/" + parts[i]);
}

}  // namespace CommonDialog
