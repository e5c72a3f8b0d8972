#pragma once
#include <cstdint>
#include <memory>

#include "platform/colors.h"

namespace platform {

// Bytes per row of a bitmap section: rows are padded to a multiple of 4 bytes.
// Computed in 64 bits; callers check the result against the size cap.
int64_t SectionStride(int64_t width, int bits);

// Largest pixel memory we hand out, so 32-bit index arithmetic stays exact.
constexpr int64_t kMaxSectionBytes = 0x7FFFFFFF;

// A top-down device-independent bitmap section: one aligned, zero-filled block of
// Stride x Height bytes plus a colour table for palette sections.
class DibSection {
 public:
  // Nothing when the size is not positive, the bit count unknown, the memory would
  // pass kMaxSectionBytes, or the allocation fails.
  static std::unique_ptr<DibSection> Create(int32_t width, int32_t height, int bits);
  // The same without zero-filling, for a section whose every byte is written at once
  // (a copy of another section).
  static std::unique_ptr<DibSection> CreateUninitialized(int32_t width, int32_t height, int bits);
  ~DibSection();
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  uint8_t* Bits() const { return bits_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Stride() const { return stride_; }
  int BitCount() const { return bitCount_; }
  int64_t ByteSize() const { return int64_t(stride_) * height_; }
  uint32_t Id() const { return id_; }

  // The colour table used by every drawing call on a palette section.
  // SetColorTable takes ARGB values (the palette form) from entry `start`.
  void SetColorTable(int start, int count, const uint32_t* argb);
  void SetColorTable(int start, int count, const RgbQuad* entries);
  const RgbQuad* ColorTable() const { return colorTable_; }
  int ColorCount() const { return colorCount_; }

 private:
  DibSection() = default;
  static std::unique_ptr<DibSection> Make(int32_t width, int32_t height, int bits, bool zero);
  size_t capacity_ = 0;
  uint8_t* bits_ = nullptr;
  int32_t width_ = 0, height_ = 0, stride_ = 0;
  int bitCount_ = 0;
  uint32_t id_ = 0;
  RgbQuad colorTable_[256] = {};
  int colorCount_ = 0;
};

// Lets go of the pixel blocks kept for reuse. A fresh block that cannot be had lets
// them go by itself and tries once more.
void ReleaseCachedPixelBlocks();

}  // namespace platform
