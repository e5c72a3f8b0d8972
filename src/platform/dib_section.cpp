#include "platform/dib_section.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

int64_t SectionStride(int64_t width, int bits) {
  return ((width * bits + 31) / 32) * 4;
}

namespace {
std::atomic<uint32_t> nextSectionId{1};
bool KnownBitCount(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}
}  // namespace

std::unique_ptr<DibSection> DibSection::Create(int32_t width, int32_t height, int bits) {
  if (width <= 0 || height <= 0 || !KnownBitCount(bits)) return nullptr;
  const int64_t stride = SectionStride(width, bits);
  const int64_t bytes = stride * height;
  if (stride > kMaxSectionBytes || bytes > kMaxSectionBytes) return nullptr;
  // 64-byte alignment lets row loops use full vector loads on the first row.
  const size_t allocBytes = (static_cast<size_t>(bytes) + 63) & ~size_t(63);
  void* mem = std::aligned_alloc(64, allocBytes);
  if (!mem) return nullptr;
  std::memset(mem, 0, allocBytes);
  std::unique_ptr<DibSection> s(new (std::nothrow) DibSection());
  if (!s) {
    std::free(mem);
    return nullptr;
  }
  s->bits_ = static_cast<uint8_t*>(mem);
  s->width_ = width;
  s->height_ = height;
  s->stride_ = static_cast<int32_t>(stride);
  s->bitCount_ = bits;
  s->id_ = nextSectionId.fetch_add(1);
  return s;
}

DibSection::~DibSection() { std::free(bits_); }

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
