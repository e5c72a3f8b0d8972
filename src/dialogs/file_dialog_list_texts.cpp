#include "dialogs/file_dialog_list_texts.h"

#include <iterator>

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

namespace CommonDialog {
namespace {

// The columns of the file system model.
enum Column { kName = 0, kSize = 1, kType = 2, kDate = 3 };

}  // namespace

QString FileSizeText(int64_t bytes) {
  if (bytes < 1024) return QStringLiteral("%1 字节").arg(bytes < 0 ? 0 : bytes);
  static const char* const units[] = {"KB", "MB", "GB", "TB"};
  double value = double(bytes) / 1024.0;
  size_t unit = 0;
  while (value >= 1024.0 && unit + 1 < std::size(units)) {
    value /= 1024.0;
    ++unit;
  }
  return QLocale::c().toString(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString FileTypeText(bool folder, const QString& suffix) {
  if (folder) return QStringLiteral("文件夹");
  if (suffix.isEmpty()) return QStringLiteral("文件");
  return suffix.toUpper() + QStringLiteral(" 文件");
}

QString FileDateText(const QDateTime& modified) {
  return modified.isValid() ? QLocale::c().toString(modified, QStringLiteral("yyyy/M/d H:mm")) : QString();
}

QVariant FileListTexts::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (role != Qt::DisplayRole || !files || !index.isValid() || index.column() == kName)
    return QIdentityProxyModel::data(index, role);
  const QFileInfo info = files->fileInfo(mapToSource(index));
  switch (index.column()) {
    case kSize: return info.isDir() ? QString() : FileSizeText(info.size());
    case kType: return FileTypeText(info.isDir(), info.suffix());
    case kDate: return FileDateText(info.lastModified());
    default: return QIdentityProxyModel::data(index, role);
  }
}

QVariant FileListTexts::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QIdentityProxyModel::headerData(section, orientation, role);
  switch (section) {
    case kName: return QStringLiteral("名称");
    case kSize: return QStringLiteral("大小");
    case kType: return QStringLiteral("类型");
    case kDate: return QStringLiteral("修改日期");
    default: return QIdentityProxyModel::headerData(section, orientation, role);
  }
}

void UseFileListTexts(QFileDialog& dialog) {
  dialog.setProxyModel(new FileListTexts(&dialog));
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!tree) return;
  QHeaderView* header = tree->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(kName, QHeaderView::Stretch);
  for (const int column : {kSize, kType, kDate}) header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

}  // namespace CommonDialog
