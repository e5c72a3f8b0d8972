// Files dropped on the window or on a document view.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/frm_main.h"
#include "app/long_load.h"

namespace {

// Only files on this machine are taken; remote addresses are never fetched.
std::vector<std::string> LocalFilesOf(const QMimeData& data) {
  std::vector<std::string> files;
  if (!data.hasUrls()) return files;
  for (const QUrl& url : data.urls())
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) files.push_back(url.toLocalFile().toStdString());
  return files;
}

}  // namespace

void FrmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFilesOf(*event->mimeData()).empty()) event->acceptProposedAction();
}

void FrmMain::dragMoveEvent(QDragMoveEvent* event) {
  if (!LocalFilesOf(*event->mimeData()).empty()) event->acceptProposedAction();
}

void FrmMain::dropEvent(QDropEvent* event) {
  QueueDroppedFiles(*event->mimeData());
  event->acceptProposedAction();
}

void FrmMain::QueueDroppedFiles(const QMimeData& data) {
  const std::vector<std::string> files = LocalFilesOf(data);
  if (files.empty()) return;
  const bool idle = queuedDrops_.empty();
  queuedDrops_.insert(queuedDrops_.end(), files.begin(), files.end());
  // The files open once the drop has returned: a message box shown during the drop
  // would keep the program the files came from waiting.
  if (idle) QTimer::singleShot(0, this, &FrmMain::OpenQueuedDrops);
}

void FrmMain::OpenQueuedDrops() {
  // Files dropped while another file is read open after it.
  if (LongLoad::Busy()) {
    QTimer::singleShot(LongLoad::kShowProgressAfterMs, this, &FrmMain::OpenQueuedDrops);
    return;
  }
  const std::vector<std::string> files = std::move(queuedDrops_);
  queuedDrops_.clear();
  OpenDocuments(files);
}
