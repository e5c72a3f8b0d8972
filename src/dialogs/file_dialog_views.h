#pragma once
#include <cstdint>

#include <QListView>
#include <QObject>
#include <QSize>

class QFileDialog;
class QToolButton;

// The file list's views: the dialog's own list and detail views, and a thumbnail view
// in which each file of the folder shows as its picture, made off the interface thread.
namespace CommonDialog {

class FileListTexts;
class FolderThumbnails;

// Command ids of the view modes as the settings keep them.
constexpr int32_t kViewModeList = 28715;
constexpr int32_t kViewModeDetails = 28716;
constexpr int32_t kViewModeThumbnails = 28717;

class FileListViews : public QObject {
 public:
  // Adds the thumbnail view's button behind the dialog's view buttons.
  FileListViews(QFileDialog& dialog, FileListTexts& texts);
  // Lives no longer than the dialog, which owns the thumbnails.
  ~FileListViews() override;

  // The view of a stored id: details, thumbnails, or the list for any other id.
  void Show(int32_t mode);
  // The id of the view shown.
  int32_t Mode() const;

 private:
  // How the list view looked before it showed thumbnails.
  struct ListLook {
    QListView::Flow Flow;
    bool Wrapping;
    QSize IconSize, GridSize;
    QListView::Movement Movement;
    bool UniformItemSizes;
    Qt::TextElideMode Elide;
  };

  void ShowThumbnails(bool on);

  QFileDialog& dialog_;
  FileListTexts& texts_;
  QListView* list_ = nullptr;
  QToolButton* listButton_ = nullptr;
  QToolButton* thumbnailButton_ = nullptr;
  FolderThumbnails* thumbnails_ = nullptr;
  ListLook look_{};
  bool thumbnailsShown_ = false;
};

}  // namespace CommonDialog
