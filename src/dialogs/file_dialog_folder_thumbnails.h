#pragma once
#include <deque>
#include <memory>

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include "dialogs/file_dialog_preview_worker.h"

// The thumbnails of the folder the open dialog shows. They are made one at a time on a
// thread of their own, in the order they were asked for, and kept while the folder is
// shown; entering another folder forgets them and abandons those not made yet.
namespace CommonDialog {

class FolderThumbnails : public QObject {
  Q_OBJECT

 public:
  struct Thumb {
    bool Made = false;
    // The picture over the checkerboard; null when the file's reader drew nothing
    // (a damaged file, a picture too large to preview) or the file is no picture.
    QImage Picture;
    bool IsPicture = false;  // a format recognised the file
  };

  explicit FolderThumbnails(PreviewWorker::Renderer renderer = RenderPreview, QObject* parent = nullptr);
  // Waits for the thumbnail being made, if any.
  ~FolderThumbnails() override;

  void SetFolder(const QString& folder);
  const QString& Folder() const { return folder_; }
  // The file's thumbnail; one not asked for yet is queued (files outside the folder
  // are not). Null while it is not made.
  const Thumb* Find(const QString& path);
  // Nothing queued or being made.
  bool Idle() const { return !busy_ && waiting_.empty(); }

 signals:
  void Ready(const QString& path);

 private:
  void SubmitNext();
  void Deliver(uint64_t generation, const QString& path, const PreviewResult& result);

  QString folder_;
  QHash<QString, Thumb> thumbs_;
  std::deque<QString> waiting_;
  uint64_t generation_ = 0;
  bool busy_ = false;
  std::shared_ptr<ResultChannel> channel_;
  PreviewWorker worker_;
};

}  // namespace CommonDialog
