/*
 * Runs the renderer on one thread fed through a single slot: Submit fills it and wakes Run, which
 * empties it, renders and calls the delivery on that thread. The mutex guards the slot and the
 * stop flag, not the rendering. ResultChannel carries a result from there into the owner's event
 * loop.
 */
#include "dialogs/file_dialog_preview_worker.h"

#include <QCoreApplication>

namespace CommonDialog {

// thread_ is declared last, so the members Run uses exist before it starts.
PreviewWorker::PreviewWorker(Renderer renderer) : renderer_(std::move(renderer)), thread_([this] { Run(); }) {}

PreviewWorker::~PreviewWorker() { Stop(); }

void PreviewWorker::Submit(PreviewRequest request, Delivery deliver) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return;
    waiting_.emplace(std::move(request), std::move(deliver));
  }
  wake_.notify_one();
}

void PreviewWorker::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    waiting_.reset();
  }
  wake_.notify_one();
  // Stop can come twice, from the application's end and from the destructor; the second call finds
  // nothing to join.
  if (thread_.joinable()) thread_.join();
}

void PreviewWorker::Run() {
  for (;;) {
    std::pair<PreviewRequest, Delivery> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || waiting_.has_value(); });
      if (stop_) return;
      // Taken out under the lock, so a request submitted during rendering finds the slot free.
      job = std::move(*waiting_);
      waiting_.reset();
    }
    PreviewResult result = renderer_(job.first);
    if (job.second) job.second(std::move(result));
  }
}

void ResultChannel::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  owner_ = nullptr;
}

void ResultChannel::Post(std::function<void()> handle) {
  // Held while posting, so Close waits and the owner cannot vanish in between.
  std::lock_guard<std::mutex> lock(mutex_);
  if (owner_) QMetaObject::invokeMethod(owner_, std::move(handle), Qt::QueuedConnection);
}

namespace {
void StopShared() { PreviewWorker::Shared().Stop(); }
}  // namespace

PreviewWorker& PreviewWorker::Shared() {
  static PreviewWorker worker;
  // Joined while the application still stands: a preview still running must not
  // outlive the objects it uses.
  static const bool registered = (qAddPostRoutine(&StopShared), true);
  (void)registered;
  return worker;
}

}  // namespace CommonDialog
