#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// The one pool of worker threads that every operation shares. It starts on the first
// job that can use it and keeps its threads until the program ends, so a live preview
// that reruns an operation on every change pays no thread start-up.
//
// A job is a count of bands, numbered from 0; the caller's thread takes bands too, so a
// call lasts no longer than its share of the work. A call made while the pool is busy
// (from one of its bands, or from a second thread) runs its bands inline, in order.
// An exception thrown by a band reaches the caller once the job is over.
namespace ThreadPool {

// How many threads a job may use, the caller's included. 0 (the default) means one a
// processor; 1 runs every job on the caller's thread. Waits for a running job.
void SetThreadCount(int32_t count);
// The count in force (never below 1).
int32_t ThreadCount();

// Runs band(context, i) for every i in [0, count), then returns.
void RunBands(int32_t count, void (*band)(void* context, int32_t index), void* context);

// Runs each(context) once on every thread that a job started next from this thread may
// run bands on: the pool's threads and the caller's. For per-thread working memory made
// before the rows of a job run, so that a band never finds it missing half way. An
// exception from any of them reaches the caller.
void RunOnEachThread(void (*each)(void* context), void* context);

// A number that changes whenever the pool starts threads: memory grown on every thread
// under one number is there on all of them while it stays.
uint32_t ThreadsVersion();

template <class Fn>
void OnEachThread(Fn&& fn) {
  using F = std::remove_reference_t<Fn>;
  RunOnEachThread([](void* f) { (*static_cast<F*>(f))(); }, const_cast<void*>(static_cast<const void*>(&fn)));
}

// Runs grow(bytes) on every thread unless it ran there for as many bytes or more since
// the pool last started threads; `grown` keeps what it ran for, one per kind of buffer.
struct GrownEverywhere {
  std::atomic<size_t> Bytes{0};
  std::atomic<uint32_t> Version{0};
};
template <class Grow>
void GrowOnEachThread(GrownEverywhere& grown, size_t bytes, Grow&& grow) {
  const uint32_t version = ThreadsVersion();
  if (version != 0 && grown.Version.load() == version && grown.Bytes.load() >= bytes) return;
  OnEachThread([&] { grow(bytes); });
  grown.Version.store(ThreadsVersion());
  grown.Bytes.store(bytes);
}

// Runs fn(i) for every band i in [0, count), then returns.
template <class Fn>
void Run(int32_t count, Fn&& fn) {
  using F = std::remove_reference_t<Fn>;
  RunBands(count, [](void* f, int32_t i) { (*static_cast<F*>(f))(i); },
           const_cast<void*>(static_cast<const void*>(&fn)));
}

}  // namespace ThreadPool
