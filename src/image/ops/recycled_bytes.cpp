/*
 * Backs working buffers with malloc blocks and parks large freed ones in two slots shared by the
 * whole process. A buffer serves a resize from its own capacity, then from a parked block, then
 * from malloc. The lock guards the slots alone: a block belongs to one buffer or one slot at a
 * time, and a buffer itself is not locked.
 */
#include "image/ops/recycled_bytes.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// Blocks below this size come and go with the allocator: faulting them in is cheap.
constexpr size_t kKeptFrom = size_t(1) << 20;
constexpr int kKeptBlocks = 2;

struct Kept {
  uint8_t* Data = nullptr;
  size_t Capacity = 0;
};

std::mutex& KeptLock() {
  static std::mutex m;
  return m;
}
Kept* KeptBlocks() {
  static Kept kept[kKeptBlocks];
  return kept;
}

// The smallest kept block of at least `size` bytes, taken out of the cache.
Kept Take(size_t size) {
  std::lock_guard<std::mutex> lock(KeptLock());
  Kept* kept = KeptBlocks();
  int best = -1;
  // The tightest fit wins: with 8 MB and 3 MB kept, a request for 2 MB takes the 3 MB one.
  for (int i = 0; i < kKeptBlocks; ++i)
    if (kept[i].Data && kept[i].Capacity >= size && (best < 0 || kept[i].Capacity < kept[best].Capacity)) best = i;
  if (best < 0) return {};
  const Kept k = kept[best];
  kept[best] = {};
  return k;
}

// Keeps the block, or frees it (or a smaller kept one) when the cache is full.
void GiveBack(Kept block) {
  if (block.Capacity < kKeptFrom) {
    std::free(block.Data);
    return;
  }
  std::lock_guard<std::mutex> lock(KeptLock());
  Kept* kept = KeptBlocks();
  int smallest = 0;
  for (int i = 0; i < kKeptBlocks; ++i) {
    if (!kept[i].Data) {
      kept[i] = block;
      return;
    }
    if (kept[i].Capacity < kept[smallest].Capacity) smallest = i;
  }
  // Both slots are taken. With 2 MB and 8 MB kept, a returning 5 MB block replaces the 2 MB one,
  // which is freed instead.
  if (kept[smallest].Capacity < block.Capacity) std::swap(kept[smallest], block);
  std::free(block.Data);
}

}  // namespace

RecycledBytes::RecycledBytes(RecycledBytes&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
  other.data_ = nullptr;
  other.size_ = other.capacity_ = 0;
}

RecycledBytes& RecycledBytes::operator=(RecycledBytes&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  return *this;
}

void RecycledBytes::resize(size_t size) {
  if (size <= capacity_) {
    size_ = size;
    return;
  }
  // The old block goes back first, so its contents are lost and a failed malloc leaves the buffer
  // empty.
  Release();
  if (size == 0) return;
  Kept k = size >= kKeptFrom ? Take(size) : Kept{};
  if (!k.Data) {
    k.Data = static_cast<uint8_t*>(std::malloc(size));
    if (!k.Data) throw std::bad_alloc();
    k.Capacity = size;
  }
  data_ = k.Data;
  capacity_ = k.Capacity;
  size_ = size;
}

void RecycledBytes::assign(const uint8_t* first, const uint8_t* last) {
  const size_t n = size_t(last - first);
  // The source must not lie in this buffer's own block, which resize may give back before the
  // copy.
  resize(n);
  if (n) std::memcpy(data_, first, n);
}

void RecycledBytes::Release() {
  if (data_) GiveBack({data_, capacity_});
  data_ = nullptr;
  size_ = capacity_ = 0;
}

void RecycledBytes::DropKeptBlocks() {
  std::lock_guard<std::mutex> lock(KeptLock());
  Kept* kept = KeptBlocks();
  for (int i = 0; i < kKeptBlocks; ++i) {
    std::free(kept[i].Data);
    kept[i] = {};
  }
}
