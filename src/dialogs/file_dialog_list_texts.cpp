/*
 * Sits as a proxy between the file system model and the dialog's views and replaces what they
 * display. The size, type and date columns are worded from the source's file information, and
 * other requests are passed on. With thumbnails set, the name column's decoration comes from
 * FolderThumbnails::Find, which queues what it lacks; its Ready signal later becomes a
 * dataChanged, and the view asks again.
 */
#include "dialogs/file_dialog_list_texts.h"

#include <iterator>

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

#include "dialogs/file_dialog_folder_thumbnails.h"
#include "dialogs/file_dialog_thumbnail.h"

namespace CommonDialog {
namespace {

// The columns of the file system model.
enum Column { kName = 0, kSize = 1, kType = 2, kDate = 3 };

}  // namespace

// Divides by 1024 until the value is below it: 1536 gives "1.5 KB", 5242880 gives 5120 and then
// "5.0 MB". Beyond TB there is no unit, so larger values stay in TB. Negative sizes read as 0.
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
  if (role == Qt::DecorationRole && thumbnails_ && index.column() == kName) return Thumbnail(index);
  // Null when the source is another kind of model; the proxied texts are then used.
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

QVariant FileListTexts::Thumbnail(const QModelIndex& index) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  const QModelIndex source = mapToSource(index);
  // Folders return before Find, so they do not enter the thumbnail queue.
  if (!files || files->isDir(source)) return QIdentityProxyModel::data(index, Qt::DecorationRole);
  const FolderThumbnails::Thumb* thumb = thumbnails_->Find(files->filePath(source));
  // A finished entry that is no picture falls back to the icon; an unmade one, or one with a null
  // picture, goes on to the blank.
  if (thumb && !thumb->IsPicture) return QIdentityProxyModel::data(index, Qt::DecorationRole);
  if (thumb && !thumb->Picture.isNull()) return thumb->Picture;
  // The cell keeps its size, so the name stays under the picture's place.
  static const QImage blank = [] {
    QImage image(kPreviewBoxSize, kPreviewBoxSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
  }();
  return blank;
}

void FileListTexts::ShowThumbnails(FolderThumbnails* thumbnails) {
  // Without this, signals from the earlier source would still repaint rows, and setting the same
  // one twice would connect it twice.
  if (thumbnails_) disconnect(thumbnails_, nullptr, this, nullptr);
  thumbnails_ = thumbnails;
  if (!thumbnails) return;
  connect(thumbnails, &FolderThumbnails::Ready, this, [this](const QString& path) {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files) return;
    // The path may have left the model since it was queued, which gives an invalid index.
    const QModelIndex index = mapFromSource(files->index(path));
    if (index.isValid()) emit dataChanged(index, index, {Qt::DecorationRole});
  });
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

FileListTexts& UseFileListTexts(QFileDialog& dialog) {
  auto* texts = new FileListTexts(&dialog);
  dialog.setProxyModel(texts);
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!tree) return *texts;
  QHeaderView* header = tree->header();
  // A stretched last section would override the date column's fit to its contents.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(kName, QHeaderView::Stretch);
  for (const int column : {kSize, kType, kDate}) header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  return *texts;
}

}  // namespace CommonDialog
