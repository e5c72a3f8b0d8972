#include "image/ops/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// True on a thread while it runs bands: a job started from there runs inline.
thread_local bool insideJob = false;

struct Job {
  void (*Band)(void*, int32_t) = nullptr;
  void* Context = nullptr;
  int32_t Count = 0;
  std::atomic<int32_t> Next{0};
  std::exception_ptr Error;  // the first band that threw; written under the pool's lock
};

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
    return int32_t(std::max(1u, std::thread::hardware_concurrency()));
  }

  void Run(int32_t count, void (*band)(void*, int32_t), void* context) {
    if (count <= 0) return;
    if (count == 1 || insideJob || ThreadCount() == 1) return RunInline(count, band, context);
    std::unique_lock<std::mutex> submit(submit_, std::try_to_lock);
    if (!submit.owns_lock()) return RunInline(count, band, context);  // another thread's job is running
    StartWorkers();
    if (workers_.empty()) return RunInline(count, band, context);

    Job job;
    job.Band = band;
    job.Context = context;
    job.Count = count;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      current_ = &job;
      ++generation_;
    }
    wake_.notify_all();
    Work(job);
    std::unique_lock<std::mutex> lock(mutex_);
    // Withdrawn first, so a worker that wakes from now on leaves this job alone; those
    // already on it only finish the bands they took.
    current_ = nullptr;
    idle_.wait(lock, [&] { return attached_ == 0; });
    if (job.Error) std::rethrow_exception(job.Error);
  }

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

  // Takes bands until none are left.
  void Work(Job& job) {
    insideJob = true;
    for (int32_t i = job.Next.fetch_add(1); i < job.Count; i = job.Next.fetch_add(1)) {
      try {
        job.Band(job.Context, i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!job.Error) job.Error = std::current_exception();
      }
    }
    insideJob = false;
  }

  // `seen` is the last job the worker is not to take: the one before it was started,
  // so a job published while its thread is still starting up is not missed.
  void WorkerLoop(uint64_t seen) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || (current_ && generation_ != seen); });
      if (stop_) return;
      seen = generation_;
      Job& job = *current_;
      ++attached_;
      lock.unlock();
      Work(job);
      lock.lock();
      if (--attached_ == 0) idle_.notify_all();
    }
  }

  // Called with submit_ held.
  void StartWorkers() {
    const size_t wanted = size_t(ThreadCount() - 1);
    if (workers_.size() >= wanted) return;
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = false;
    while (workers_.size() < wanted) {
      try {
        workers_.emplace_back([this, seen = generation_] { WorkerLoop(seen); });
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the pool works with those it has
      }
    }
  }

  // Called with submit_ held, so no job is running.
  void StopWorkers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  std::mutex submit_;  // one job on the workers at a time
  std::mutex mutex_;   // guards what follows
  std::condition_variable wake_, idle_;
  Job* current_ = nullptr;
  uint64_t generation_ = 0;
  int32_t attached_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
  std::atomic<int32_t> wanted_{0};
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

}  // namespace ThreadPool
