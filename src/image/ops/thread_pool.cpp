#include "image/ops/thread_pool.h"

#include "platform/processors.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// True on a thread while it runs bands: a job started from there runs inline.
thread_local bool insideJob = false;

// A moment of busy waiting: live previews send jobs back to back, and a worker still
// spinning takes the next one without being woken by the system.
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}
constexpr int kSpins = 2000;

class Pool {
 public:
  ~Pool() { StopWorkers(); }

  void SetThreadCount(int32_t count) {
    std::lock_guard<std::mutex> submit(submit_);
    StopWorkers();
    wanted_.store(std::max(count, 0));
  }

  int32_t ThreadCount() const {
    const int32_t wanted = wanted_.load();
    if (wanted > 0) return wanted;
    // Asked once: the system reads it from files on every call.
    static const int32_t processors = platform::UsableProcessorCount();
    return processors;
  }

  void Run(int32_t count, void (*band)(void*, int32_t), void* context) {
    if (count <= 0) return;
    if (count == 1 || insideJob || ThreadCount() == 1) return RunInline(count, band, context);
    std::unique_lock<std::mutex> submit(submit_, std::try_to_lock);
    if (!submit.owns_lock()) return RunInline(count, band, context);  // another thread's job is running
    StartWorkers();
    if (workers_.empty()) return RunInline(count, band, context);
    Dispatch(count, band, context);
  }

  // Runs a job on the workers and this thread; called with submit_ held.
  void Dispatch(int32_t count, void (*band)(void*, int32_t), void* context) {
    band_ = band;
    context_ = context;
    error_ = nullptr;
    count_.store(count, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    const uint32_t generation = generation_.load(std::memory_order_relaxed) + 1;
    bands_.store(uint64_t(generation) << 32 | uint32_t(count), std::memory_order_release);
    generation_.store(generation, std::memory_order_release);
    generation_.notify_all();
    Work(generation);
    // Only bands that workers are running are left: wait for them.
    for (int spins = 0;; ++spins) {
      const int32_t done = done_.load(std::memory_order_acquire);
      if (done == count) break;
      if (spins < kSpins) Pause();
      else done_.wait(done, std::memory_order_acquire);
    }
    if (error_) std::rethrow_exception(error_);
  }

  void RunOnEach(void (*each)(void*), void* context) {
    if (insideJob || ThreadCount() == 1) return each(context);
    std::unique_lock<std::mutex> submit(submit_, std::try_to_lock);
    if (!submit.owns_lock()) return each(context);  // a job started now would run inline here
    StartWorkers();
    if (workers_.empty()) return each(context);
    // Every thread waits in its band until all have arrived, so no thread takes two.
    struct Each {
      void (*Fn)(void*);
      void* Context;
      int32_t Threads;
      std::atomic<int32_t> Arrived{0};
    } job{each, context, int32_t(workers_.size()) + 1};
    Dispatch(job.Threads, [](void* j, int32_t) {
      Each& e = *static_cast<Each*>(j);
      std::exception_ptr error;
      try {
        e.Fn(e.Context);
      } catch (...) {
        error = std::current_exception();
      }
      e.Arrived.fetch_add(1, std::memory_order_acq_rel);
      // Given up to the others: more threads than processors must not spin each other out.
      while (e.Arrived.load(std::memory_order_acquire) < e.Threads) std::this_thread::yield();
      if (error) std::rethrow_exception(error);
    }, &job);
  }

  uint32_t ThreadsVersion() const { return threadsVersion_.load(std::memory_order_acquire); }

 private:
  void RunInline(int32_t count, void (*band)(void*, int32_t), void* context) {
    const bool outer = insideJob;
    insideJob = true;
    struct Restore {
      bool Value;
      ~Restore() { insideJob = Value; }
    } restore{outer};
    for (int32_t i = 0; i < count; ++i) band(context, i);
  }

  // The next band of job `generation`, or -1 when it has none left (or is over). The
  // generation and the count of bands not yet taken share one word, so whether a band
  // is left is decided in the same step that takes it: a worker late for one job can
  // never take a band of the next. Once a band is taken its job cannot end before the
  // band is counted done, so the job's count and band read after the claim are its own.
  int32_t Claim(uint32_t generation) {
    uint64_t bands = bands_.load(std::memory_order_acquire);
    for (;;) {
      const uint32_t left = uint32_t(bands);
      if (uint32_t(bands >> 32) != generation || left == 0) return -1;
      if (bands_.compare_exchange_weak(bands, bands - 1, std::memory_order_acq_rel, std::memory_order_acquire))
        return count_.load(std::memory_order_relaxed) - int32_t(left);
    }
  }

  // Takes bands of job `generation` until none are left. The job's caller waits for
  // every band taken, so what it points at stays valid until the last is counted done.
  void Work(uint32_t generation) {
    insideJob = true;
    for (int32_t i = Claim(generation); i >= 0; i = Claim(generation)) {
      const int32_t count = count_.load(std::memory_order_relaxed);
      try {
        band_(context_, i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(errorMutex_);
        if (!error_) error_ = std::current_exception();
      }
      // The last touch of the job: once every band is done the caller may return.
      if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) done_.notify_all();
    }
    insideJob = false;
  }

  // `seen` is the last job the worker is not to take: the one before it was started,
  // so a job published while its thread is still starting up is not missed.
  void WorkerLoop(uint32_t seen) {
    for (;;) {
      uint32_t generation = generation_.load(std::memory_order_acquire);
      for (int spins = 0; generation == seen && !stop_.load(std::memory_order_acquire); ++spins) {
        if (spins < kSpins) Pause();
        else generation_.wait(seen, std::memory_order_acquire);
        generation = generation_.load(std::memory_order_acquire);
      }
      if (stop_.load(std::memory_order_acquire)) return;
      seen = generation;
      Work(generation);
    }
  }

  // Called with submit_ held.
  void StartWorkers() {
    const size_t wanted = size_t(ThreadCount() - 1);
    if (workers_.size() >= wanted) return;
    threadsVersion_.fetch_add(1, std::memory_order_acq_rel);
    stop_.store(false);
    const uint32_t seen = generation_.load();
    while (workers_.size() < wanted) {
      try {
        workers_.emplace_back([this, seen] { WorkerLoop(seen); });
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the pool works with those it has
      }
    }
  }

  // Called with submit_ held (or at exit), so no job is running.
  void StopWorkers() {
    stop_.store(true, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_acq_rel);  // wakes the sleepers; no job has it
    generation_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  std::mutex submit_;  // one job on the workers at a time
  // The job in progress, written before its generation is published.
  void (*band_)(void*, int32_t) = nullptr;
  void* context_ = nullptr;
  std::exception_ptr error_;  // the first band that threw
  std::mutex errorMutex_;
  std::atomic<int32_t> count_{0}, done_{0};
  std::atomic<uint64_t> bands_{0};  // generation << 32 | bands not yet taken
  std::atomic<uint32_t> generation_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
  std::atomic<int32_t> wanted_{0};
  std::atomic<uint32_t> threadsVersion_{0};  // changes whenever threads are started
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

namespace ThreadPool {

void SetThreadCount(int32_t count) { ThePool().SetThreadCount(count); }

int32_t ThreadCount() { return ThePool().ThreadCount(); }

void RunBands(int32_t count, void (*band)(void* context, int32_t index), void* context) {
  ThePool().Run(count, band, context);
}

void RunOnEachThread(void (*each)(void* context), void* context) { ThePool().RunOnEach(each, context); }

uint32_t ThreadsVersion() { return ThePool().ThreadsVersion(); }

}  // namespace ThreadPool
