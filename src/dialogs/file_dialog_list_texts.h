#pragma once
#include <cstdint>

#include <QIdentityProxyModel>

class QFileDialog;
class QDateTime;

// The file list's column texts in Chinese whatever the locale: the headings, the size
// in 字节/KB/MB, the type ("文件夹", "PNG 文件") and the date in figures. Qt's own model
// words them after the system locale and its translations, which leave English words.
namespace CommonDialog {

class FileListTexts : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

QString FileSizeText(int64_t bytes);
QString FileTypeText(bool folder, const QString& suffix);
QString FileDateText(const QDateTime& modified);

// Gives the dialog's lists these texts and lets the detail view's columns take the
// width of what they show, the name column the rest.
void UseFileListTexts(QFileDialog& dialog);

}  // namespace CommonDialog
