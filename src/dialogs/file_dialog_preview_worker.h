#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "dialogs/file_dialog_thumbnail.h"

class QObject;

// Makes previews on a thread of its own, so that a slow or huge file never stalls the
// dialog. One preview runs at a time and at most one waits behind it: a new request
// replaces the waiting one, so arrowing through a folder only shows where it stopped.
namespace CommonDialog {

class PreviewWorker {
 public:
  using Renderer = std::function<PreviewResult(const PreviewRequest&)>;
  // Called on the worker thread with the finished preview.
  using Delivery = std::function<void(PreviewResult)>;

  explicit PreviewWorker(Renderer renderer = RenderPreview);
  // Drops the waiting request and waits for the running one.
  ~PreviewWorker();
  PreviewWorker(const PreviewWorker&) = delete;
  PreviewWorker& operator=(const PreviewWorker&) = delete;

  void Submit(PreviewRequest request, Delivery deliver);
  void Stop();

  // The worker the preview panels share; stopped when the application object ends.
  static PreviewWorker& Shared();

 private:
  void Run();

  Renderer renderer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::pair<PreviewRequest, Delivery>> waiting_;
  bool stop_ = false;
  std::thread thread_;
};

// Lets the worker thread hand finished previews to an interface object only while it
// exists: the object closes its channel as it goes, and a call posted after that is
// dropped. Held through a shared pointer by the object and by each request it submits.
class ResultChannel {
 public:
  explicit ResultChannel(QObject* owner) : owner_(owner) {}
  static std::shared_ptr<ResultChannel> Open(QObject* owner) { return std::make_shared<ResultChannel>(owner); }
  void Close();
  // Runs `handle` on the owner's thread, unless the channel is closed.
  void Post(std::function<void()> handle);

 private:
  std::mutex mutex_;
  QObject* owner_;
};

}  // namespace CommonDialog
