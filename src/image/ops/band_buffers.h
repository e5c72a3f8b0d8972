#pragma once
#include <cstddef>
#include <mutex>
#include <vector>

#include "image/ops/thread_pool.h"

// Working rows for the bands of one pool job, all made before the first band runs: a
// band that could not have its buffer would leave the bands before it written and the
// rest not, so the memory is had (or refused) while the picture is still whole. No more
// bands run at once than the pool has threads; each takes a buffer for its run and
// gives it back.
template <class T>
class BandBuffers {
 public:
  explicit BandBuffers(size_t size, T value = T()) {
    const size_t count = size_t(ThreadPool::ThreadCount());
    buffers_.reserve(count);
    free_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      buffers_.emplace_back(size, value);
      free_.push_back(&buffers_.back());
    }
  }
  BandBuffers(const BandBuffers&) = delete;
  BandBuffers& operator=(const BandBuffers&) = delete;

  // One buffer for the band running now, back in the list when it goes.
  class Lease {
   public:
    explicit Lease(BandBuffers& owner) : owner_(owner), buffer_(owner.Take()) {}
    ~Lease() { owner_.Give(buffer_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() const { return *buffer_; }
    std::vector<T>* operator->() const { return buffer_; }

   private:
    BandBuffers& owner_;
    std::vector<T>* buffer_;
  };

 private:
  std::vector<T>* Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<T>* b = free_.back();
    free_.pop_back();
    return b;
  }
  void Give(std::vector<T>* b) {
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(b);
  }

  std::vector<std::vector<T>> buffers_;
  std::vector<std::vector<T>*> free_;
  std::mutex mutex_;
};
