// The thread that packs large patches: one for the program, started with the first
// patch, working through them in the order they came.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "history/pixel_patch.h"

namespace {

class Packer {
 public:
  ~Packer() {
    {
      std::lock_guard lock(guard_);
      stopping_ = true;
      queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Enqueue(const PixelPatchPtr& patch) {
    {
      std::lock_guard lock(guard_);
      if (stopping_) return;
      queue_.push_back(patch);
      if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    }
    wake_.notify_all();
  }

  void WaitUntilIdle() {
    std::unique_lock lock(guard_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

 private:
  void Work() {
    std::unique_lock lock(guard_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      PixelPatchPtr patch = queue_.front().lock();
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      if (patch) patch->Pack();
      // A patch dropped meanwhile goes here, on this thread.
      patch.reset();
      lock.lock();
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
  }

  std::mutex guard_;
  std::condition_variable wake_, idle_;
  std::deque<std::weak_ptr<PixelPatch>> queue_;
  bool busy_ = false, stopping_ = false;
  std::thread thread_;
};

Packer& ThePacker() {
  static Packer packer;
  return packer;
}

}  // namespace

namespace PatchPacker {

void Enqueue(const PixelPatchPtr& patch) {
  if (!patch) return;
  patch->MarkQueued();
  ThePacker().Enqueue(patch);
}

void WaitUntilIdle() { ThePacker().WaitUntilIdle(); }

}  // namespace PatchPacker
