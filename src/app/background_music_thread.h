#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Starts and ends the worker thread that plays the background music. The worker is never
// cut off: ending it asks its loop to stop at its next pause and joins it, so no command
// to the music device is left half done. A thread that is not enabled waits at its gate
// in that pause, never inside a command.
class Thread {
 public:
  // The pause a worker takes between two looks at its work: false once the thread is
  // asked to end.
  using Wait = std::function<bool()>;
  // What the new thread runs, with the start parameter and its pause.
  using StartProcedure = std::function<void(int32_t lParam, const Wait& wait)>;

  // The creation flag that makes a new thread wait at its gate until it is enabled.
  static constexpr int32_t CreateSuspended = 4;

  // Without a start procedure the thread runs the background-music loop on the shared
  // music device. poll: the length of one pause.
  explicit Thread(StartProcedure start = {}, std::chrono::milliseconds poll = std::chrono::milliseconds(10));
  // Ends the thread as TerminateCurrentThread does.
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts the thread with lParam; cEnabled holds the creation flags (0 runs at once,
  // CreateSuspended waits at the gate); cPriority is accepted and not applied. 0 when
  // the object already holds a thread (also one whose procedure has returned) or no
  // thread could be made; otherwise the new thread's handle.
  uint32_t CreateThread(int32_t lParam, int32_t cEnabled, int32_t cPriority);
  // Asks the thread to end, waits until it has, and forgets it. Nothing without a thread.
  void TerminateCurrentThread(int32_t exitCode);

  uint32_t ThreadHandle() const { return handle_; }
  uint32_t ThreadID() const { return id_; }
  // The thread's priority level (0 normal) as last written; it is only kept, since the
  // time-sharing scheduler has one level for every thread.
  int32_t Priority() const { return priority_; }
  void SetPriority(int32_t value) { priority_ = value; }
  // Whether the thread runs; false makes it wait at its gate after the command it is
  // carrying out, true lets it go on.
  bool Enabled() const;
  void SetEnabled(bool value);

 private:
  bool Pace();
  bool PassGate(std::unique_lock<std::mutex>& lock);

  const StartProcedure start_;
  const std::chrono::milliseconds poll_;
  std::thread worker_;
  uint32_t handle_ = 0;
  uint32_t id_ = 0;
  int32_t priority_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool enabled_ = false;
  bool stopping_ = false;
};
