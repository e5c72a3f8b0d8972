#include "image/released_pixels.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace ReleasedPixels {
namespace {

// Every image asks as it frees its memory, on any thread: a look at the owner first,
// the lock only for the owner itself.
std::atomic<const CImage*> owner{nullptr};
std::mutex guard;
CImagePtr keeper;

}  // namespace

void Keep(const CImage& img, CImagePtr k) {
  std::lock_guard lock(guard);
  keeper = std::move(k);
  owner.store(keeper ? &img : nullptr);
}

void Stop(const CImage& img) {
  std::lock_guard lock(guard);
  if (owner.load() != &img) return;
  owner.store(nullptr);
  keeper.reset();
}

CImagePtr Claim(const CImage& img) {
  if (owner.load(std::memory_order_relaxed) != &img) return nullptr;
  std::lock_guard lock(guard);
  if (owner.load() != &img) return nullptr;
  owner.store(nullptr);
  return std::exchange(keeper, nullptr);
}

}  // namespace ReleasedPixels
