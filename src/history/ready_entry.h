#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "history/pixel_patch.h"
#include "history/undo_history.h"
#include "image/cimage_fwd.h"

// An entry being made whole on a thread of its own: a picture of its own is written
// with the document's pixels and a patch added or taken away. Or, without a target, a
// packed patch being unpacked for the walk that may come next. The thread only reads
// the document's pixels and the patch; the history stops it (or waits for it) before
// either can change or go, and puts what it made in place, or lets it go, on its own
// thread.
struct UndoHistory::ReadyEntry {
  CImagePtr Target;                 // the entry, records only, that is to hold the picture
  CImagePtr Picture;                // written on the thread
  std::unique_ptr<uint8_t[]> Raw;   // the patch unpacked, when there is no target
  PixelPatchPtr Patch;              // what the thread adds, takes away or unpacks
  const uint8_t* Source = nullptr;  // the document's pixels
  int64_t Bytes = 0;                // what the picture holds
  bool Done = false;                // the picture is the entry's state
  std::atomic<bool> Stop{false}, Finished{false};
  std::thread Worker;

  ReadyEntry() = default;
  ReadyEntry(const ReadyEntry&) = delete;
  ReadyEntry& operator=(const ReadyEntry&) = delete;
  ~ReadyEntry() { Wait(); }
  void Wait() {
    if (Worker.joinable()) Worker.join();
  }
  void RequestStop() {
    {
      std::lock_guard lock(guard_);
      Stop.store(true);
    }
    stopped_.notify_all();
  }
  // On the thread: waits this long unless stopped first; false when stopped.
  bool Pause(std::chrono::milliseconds time) {
    std::unique_lock lock(guard_);
    return !stopped_.wait_for(lock, time, [this] { return Stop.load(); });
  }

 private:
  std::mutex guard_;
  std::condition_variable stopped_;
};
