#include "app/background_music_thread.h"

#include <atomic>
#include <exception>
#include <new>
#include <system_error>

#include "app/background_music.h"

namespace {

// Handles and identifiers are never 0 and never repeat within the process.
uint32_t NextThreadSerial() {
  static std::atomic<uint32_t> serial{0};
  return ++serial;
}

void RunMusicLoop(int32_t lParam, const Thread::Wait& wait) {
  StartUp::PlayBackgroundMusic(lParam, StartUp::BackgroundMusicDevice(), wait);
}

}  // namespace

Thread::Thread(StartProcedure start, std::chrono::milliseconds poll)
    : start_(start ? std::move(start) : StartProcedure(RunMusicLoop)), poll_(poll) {}

Thread::~Thread() { TerminateCurrentThread(1); }

uint32_t Thread::CreateThread(int32_t lParam, int32_t cEnabled, int32_t /*cPriority*/) {
  if (id_ != 0) return 0;
  {
    std::lock_guard lock(mutex_);
    enabled_ = (cEnabled & CreateSuspended) == 0;
    stopping_ = false;
  }
  try {
    worker_ = std::thread([this, lParam] {
      {
        std::unique_lock lock(mutex_);
        if (!PassGate(lock)) return;
      }
      // Memory running out in the loop ends the music, never the editor.
      try {
        start_(lParam, [this] { return Pace(); });
      } catch (const std::bad_alloc&) {
      }
    });
  } catch (const std::exception&) {  // no thread (system_error) or no memory for it
    std::lock_guard lock(mutex_);
    enabled_ = false;
    return 0;
  }
  handle_ = NextThreadSerial();
  id_ = NextThreadSerial();
  return handle_;
}

void Thread::TerminateCurrentThread(int32_t /*exitCode*/) {
  // The thread is never killed, so the exit code it ends with is its procedure's own.
  if (id_ == 0) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  handle_ = 0;
  id_ = 0;
  std::lock_guard lock(mutex_);
  enabled_ = false;
  stopping_ = false;
}

bool Thread::Enabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

void Thread::SetEnabled(bool value) {
  {
    std::lock_guard lock(mutex_);
    enabled_ = value;
  }
  wake_.notify_all();
}

// One pause of the worker: the poll interval (cut short by a request to end), then the
// gate. False when the thread is to end.
bool Thread::Pace() {
  std::unique_lock lock(mutex_);
  if (wake_.wait_for(lock, poll_, [this] { return stopping_; })) return false;
  return PassGate(lock);
}

bool Thread::PassGate(std::unique_lock<std::mutex>& lock) {
  wake_.wait(lock, [this] { return stopping_ || enabled_; });
  return !stopping_;
}
