#pragma once
#include <cstdint>

#include <QIdentityProxyModel>

class QFileDialog;
class QDateTime;

namespace CommonDialog {
class FolderThumbnails;
}

// The file list's column texts in Chinese whatever the locale: the headings, the size
// in 字节/KB/MB, the type ("文件夹", "PNG 文件") and the date in figures. Qt's own model
// words them after the system locale and its translations, which leave English words.
namespace CommonDialog {

class FileListTexts : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // While set, a file's icon is its thumbnail from these (a blank one until it is made,
  // and for a picture its reader could not draw); folders and files that are no picture
  // keep their icons. Null gives every file its icon again.
  void ShowThumbnails(FolderThumbnails* thumbnails);

 private:
  QVariant Thumbnail(const QModelIndex& index) const;

  FolderThumbnails* thumbnails_ = nullptr;
};

QString FileSizeText(int64_t bytes);
QString FileTypeText(bool folder, const QString& suffix);
QString FileDateText(const QDateTime& modified);

// Gives the dialog's lists these texts and lets the detail view's columns take the
// width of what they show, the name column the rest. The texts belong to the dialog.
FileListTexts& UseFileListTexts(QFileDialog& dialog);

}  // namespace CommonDialog
