/*
 * Makes thumbnails on demand: Find records a missing path and queues it, SubmitNext hands one path
 * to the worker, and Deliver stores the result, starts the next and announces it. Deliver is
 * posted through the channel to this object's thread, so the table, queue and busy flag need no
 * lock. The generation number tells results of the present folder from those of one left behind.
 */
#include "dialogs/file_dialog_folder_thumbnails.h"

#include <QDir>
#include <QFileInfo>

namespace CommonDialog {

namespace {
QString FolderOf(const QString& path) { return QDir::cleanPath(QFileInfo(path).absolutePath()); }
}  // namespace

FolderThumbnails::FolderThumbnails(PreviewWorker::Renderer renderer, QObject* parent)
    : QObject(parent), channel_(ResultChannel::Open(this)), worker_(std::move(renderer)) {}

// Closed before the members go: worker_ is destroyed first and waits for its running job, whose
// result is then dropped.
FolderThumbnails::~FolderThumbnails() { channel_->Close(); }

void FolderThumbnails::SetFolder(const QString& folder) {
  const QString cleaned = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  if (cleaned == folder_) return;
  folder_ = cleaned;
  thumbs_.clear();
  waiting_.clear();
  ++generation_;
}

const FolderThumbnails::Thumb* FolderThumbnails::Find(const QString& path) {
  if (auto it = thumbs_.constFind(path); it != thumbs_.constEnd()) return it->Made ? &*it : nullptr;
  if (folder_.isEmpty() || FolderOf(path) != folder_) return nullptr;
  // The unmade entry keeps later calls from queueing the path again.
  thumbs_.insert(path, Thumb{});
  waiting_.push_back(path);
  SubmitNext();
  return nullptr;
}

void FolderThumbnails::SubmitNext() {
  // One at a time: the worker keeps one request waiting and a newer one would replace it.
  if (busy_ || waiting_.empty()) return;
  PreviewRequest request;
  request.FileName = waiting_.front().toStdString();
  const QString path = waiting_.front();
  waiting_.pop_front();
  busy_ = true;
  const uint64_t generation = generation_;
  worker_.Submit(std::move(request), [channel = channel_, owner = this, generation, path](PreviewResult result) {
    channel->Post([owner, generation, path, result = std::move(result)] { owner->Deliver(generation, path, result); });
  });
}

void FolderThumbnails::Deliver(uint64_t generation, const QString& path, const PreviewResult& result) {
  // Cleared for outdated results too, or the queue would stand still after a folder change.
  busy_ = false;
  if (generation == generation_) {
    if (auto it = thumbs_.find(path); it != thumbs_.end()) {
      it->Made = true;
      it->IsPicture = result.Format != 0;
      if (result.Drawn) it->Picture = result.Picture;
    }
  }
  SubmitNext();
  // Last: a receiver may ask for more.
  if (generation == generation_) emit Ready(path);
}

}  // namespace CommonDialog
