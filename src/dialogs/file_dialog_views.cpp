/*
 * Gives a QFileDialog a thumbnail view by restyling the dialog's own list view instead of adding
 * another one. The constructor finds the list and its buttons by object name and inserts a third
 * button; clicks and Show then meet in ShowThumbnails, which saves the list's look, applies icon
 * mode and hands the folder's pictures to the texts, or undoes that. A null thumbnailButton_ means
 * the setup stopped early, and ShowThumbnails then does nothing.
 */
#include "dialogs/file_dialog_views.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QStyle>
#include <QToolButton>

#include "dialogs/file_dialog_folder_thumbnails.h"
#include "dialogs/file_dialog_list_texts.h"
#include "dialogs/file_dialog_thumbnail.h"

namespace CommonDialog {
namespace {

// The row of buttons the dialog's own view buttons stand in.
QBoxLayout* LayoutHolding(QWidget& dialog, QWidget* button) {
  for (auto* layout : dialog.findChildren<QBoxLayout*>())
    if (layout->indexOf(button) >= 0) return layout;
  return nullptr;
}

}  // namespace

FileListViews::FileListViews(QFileDialog& dialog, FileListTexts& texts)
    : dialog_(dialog), texts_(texts) {
  list_ = dialog.findChild<QListView*>(QStringLiteral("listView"));
  listButton_ = dialog.findChild<QToolButton*>(QStringLiteral("listModeButton"));
  auto* detailButton = dialog.findChild<QToolButton*>(QStringLiteral("detailModeButton"));
  QBoxLayout* row = detailButton ? LayoutHolding(dialog, detailButton) : nullptr;
  if (!list_ || !listButton_ || !row) return;  // a dialog laid out otherwise keeps its two views

  thumbnailButton_ = new QToolButton(&dialog);
  thumbnailButton_->setObjectName(QStringLiteral("thumbnailModeButton"));
  thumbnailButton_->setToolTip(QStringLiteral("缩略图"));
  thumbnailButton_->setAccessibleName(QStringLiteral("缩略图"));
  thumbnailButton_->setIcon(dialog.style()->standardIcon(QStyle::SP_FileDialogContentsView, nullptr, &dialog));
  thumbnailButton_->setAutoRaise(detailButton->autoRaise());
  thumbnailButton_->setIconSize(detailButton->iconSize());
  thumbnailButton_->setSizePolicy(detailButton->sizePolicy());
  row->insertWidget(row->indexOf(detailButton) + 1, thumbnailButton_);

  connect(thumbnailButton_, &QToolButton::clicked, this, [this] { ShowThumbnails(true); });
  connect(listButton_, &QToolButton::clicked, this, [this] { ShowThumbnails(false); });
  connect(detailButton, &QToolButton::clicked, this, [this] { ShowThumbnails(false); });
  // The picture maker exists from the first thumbnail view on. Before that a folder change needs
  // no handling, since ShowThumbnails passes the current folder itself.
  if (auto* files = dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model")))
    connect(files, &QFileSystemModel::rootPathChanged, this, [this](const QString& folder) {
      if (thumbnails_) thumbnails_->SetFolder(folder);
    });
}

// Uses texts_, which must therefore outlive this object; it must not keep a pointer to thumbnails
// that go with the dialog.
FileListViews::~FileListViews() { texts_.ShowThumbnails(nullptr); }

void FileListViews::Show(int32_t mode) {
  if (mode == kViewModeDetails) {
    ShowThumbnails(false);
    dialog_.setViewMode(QFileDialog::Detail);
  } else if (mode == kViewModeThumbnails && thumbnailButton_) {
    ShowThumbnails(true);
  } else {
    ShowThumbnails(false);
    dialog_.setViewMode(QFileDialog::List);
  }
}

// The dialog itself is in List mode while thumbnails show, so the flag tells those two apart.
int32_t FileListViews::Mode() const {
  if (dialog_.viewMode() == QFileDialog::Detail) return kViewModeDetails;
  return thumbnailsShown_ ? kViewModeThumbnails : kViewModeList;
}

void FileListViews::ShowThumbnails(bool on) {
  // A repeated call with true must stop here: it would store the icon look in look_, and the
  // original list look could not be restored.
  if (on == thumbnailsShown_ || !thumbnailButton_) return;
  thumbnailsShown_ = on;
  if (on) {
    dialog_.setViewMode(QFileDialog::List);
    if (!thumbnails_) thumbnails_ = new FolderThumbnails(RenderPreview, &dialog_);
    thumbnails_->SetFolder(dialog_.directory().absolutePath());
    // Saved before setViewMode, which may change flow, wrapping and other properties; for the same
    // reason both branches set the single values after it.
    look_ = {list_->flow(),   list_->isWrapping(),        list_->iconSize(),    list_->gridSize(),
             list_->movement(), list_->uniformItemSizes(), list_->textElideMode()};
    list_->setViewMode(QListView::IconMode);
    list_->setMovement(QListView::Static);
    list_->setFlow(QListView::LeftToRight);
    list_->setWrapping(true);
    list_->setUniformItemSizes(true);
    list_->setTextElideMode(Qt::ElideMiddle);
    list_->setIconSize(QSize(kPreviewBoxSize, kPreviewBoxSize));
    const int line = list_->fontMetrics().height();
    // A cell holds the picture and a line of text: with a line height of 16 it is 152 by 160.
    list_->setGridSize(QSize(kPreviewBoxSize + 24, kPreviewBoxSize + line + 16));
    texts_.ShowThumbnails(thumbnails_);
    listButton_->setDown(false);
  } else {
    texts_.ShowThumbnails(nullptr);
    list_->setViewMode(QListView::ListMode);
    list_->setMovement(look_.Movement);
    list_->setFlow(look_.Flow);
    list_->setWrapping(look_.Wrapping);
    list_->setUniformItemSizes(look_.UniformItemSizes);
    list_->setTextElideMode(look_.Elide);
    list_->setIconSize(look_.IconSize);
    list_->setGridSize(look_.GridSize);
  }
  thumbnailButton_->setDown(on);
  list_->doItemsLayout();
  list_->viewport()->update();
}

}  // namespace CommonDialog
