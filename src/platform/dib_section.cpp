#include "platform/dib_section.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/large_pages.h"

namespace platform {

int64_t SectionStride(int64_t width, int bits) {
  return ((width * bits + 31) / 32) * 4;
}

namespace {
std::atomic<uint32_t> nextSectionId{1};

// Large pixel blocks are kept for reuse for a while: snapshots, previews and clones
// of one document come and go at the same size, and a fresh block costs a page fault
// for every 4 KB on first touch.
struct CachedBlock {
  void* memory;
  size_t capacity;
};
constexpr size_t kSmallestCached = size_t(1) << 20;
constexpr size_t kMostCachedBytes = size_t(768) << 20;
constexpr size_t kMostCachedBlocks = 16;
std::mutex cacheMutex;
size_t cachedBytes = 0;

// The blocks still kept are released when the program ends.
struct BlockCache : std::vector<CachedBlock> {
  ~BlockCache() {
    for (CachedBlock& b : *this) std::free(b.memory);
  }
};
BlockCache cache;

}  // namespace

void ReleaseCachedPixelBlocks() {
  std::lock_guard<std::mutex> lock(cacheMutex);
  for (CachedBlock& b : cache) std::free(b.memory);
  cache.clear();
  cachedBytes = 0;
}

namespace {

void* TakeBlock(size_t bytes, size_t& capacity) {
  if (bytes >= kSmallestCached) {
    std::lock_guard<std::mutex> lock(cacheMutex);
    // Reuse only a block that wastes at most a quarter of itself, and of those the
    // smallest: a picture and its slightly larger working copy (a framed one, say) then
    // each find their own block again, where the first that fits would let the picture
    // take the copy's and leave the copy to fresh pages.
    size_t best = cache.size();
    for (size_t i = 0; i < cache.size(); ++i)
      if (cache[i].capacity >= bytes && cache[i].capacity - bytes <= cache[i].capacity / 4 &&
          (best == cache.size() || cache[i].capacity < cache[best].capacity))
        best = i;
    if (best < cache.size()) {
      void* p = cache[best].memory;
      capacity = cache[best].capacity;
      cachedBytes -= capacity;
      cache.erase(cache.begin() + long(best));
      return p;
    }
  }
  capacity = (bytes + 63) & ~size_t(63);
  void* p = std::aligned_alloc(64, capacity);
  if (!p) {
    // The blocks kept for reuse may be what the fresh one lacks.
    ReleaseCachedPixelBlocks();
    p = std::aligned_alloc(64, capacity);
  }
  AdviseLargePages(p, capacity);
  return p;
}

void ReturnBlock(void* p, size_t capacity) {
  if (!p) return;
  if (capacity >= kSmallestCached && capacity <= kMostCachedBytes) {
    std::lock_guard<std::mutex> lock(cacheMutex);
    cache.push_back({p, capacity});
    cachedBytes += capacity;
    while (cache.size() > kMostCachedBlocks || cachedBytes > kMostCachedBytes) {
      std::free(cache.front().memory);
      cachedBytes -= cache.front().capacity;
      cache.erase(cache.begin());
    }
    return;
  }
  std::free(p);
}

bool KnownBitCount(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}
}  // namespace

std::unique_ptr<DibSection> DibSection::Create(int32_t width, int32_t height, int bits) {
  return Make(width, height, bits, true);
}

std::unique_ptr<DibSection> DibSection::CreateUninitialized(int32_t width, int32_t height, int bits) {
  return Make(width, height, bits, false);
}

std::unique_ptr<DibSection> DibSection::Make(int32_t width, int32_t height, int bits, bool zero) {
  if (width <= 0 || height <= 0 || !KnownBitCount(bits)) return nullptr;
  const int64_t stride = SectionStride(width, bits);
  const int64_t bytes = stride * height;
  if (stride > kMaxSectionBytes || bytes > kMaxSectionBytes) return nullptr;
  // 64-byte alignment lets row loops use full vector loads from the first row.
  size_t capacity = 0;
  void* mem = TakeBlock(static_cast<size_t>(bytes), capacity);
  if (!mem) return nullptr;
  if (zero) std::memset(mem, 0, static_cast<size_t>(bytes));
  std::unique_ptr<DibSection> s(new (std::nothrow) DibSection());
  if (!s) {
    ReturnBlock(mem, capacity);
    return nullptr;
  }
  s->capacity_ = capacity;
  s->bits_ = static_cast<uint8_t*>(mem);
  s->width_ = width;
  s->height_ = height;
  s->stride_ = static_cast<int32_t>(stride);
  s->bitCount_ = bits;
  s->id_ = nextSectionId.fetch_add(1);
  return s;
}

DibSection::~DibSection() { ReturnBlock(bits_, capacity_); }

void DibSection::SetColorTable(int start, int count, const uint32_t* argb) {
  for (int i = 0; i < count && start + i < 256; ++i) {
    if (start + i < 0) continue;
    const uint32_t c = argb[i];
    colorTable_[start + i] = RgbQuad{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0};
  }
  if (start + count > colorCount_) colorCount_ = start + count > 256 ? 256 : start + count;
}

void DibSection::SetColorTable(int start, int count, const RgbQuad* entries) {
  for (int i = 0; i < count && start + i < 256; ++i) {
    if (start + i < 0) continue;
    colorTable_[start + i] = entries[i];
    colorTable_[start + i].Reserved = 0;
  }
  if (start + count > colorCount_) colorCount_ = start + count > 256 ? 256 : start + count;
}

}  // namespace platform
