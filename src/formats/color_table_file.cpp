/*
 * Converts a ColorPalette to and from a colour-table file, whose form is told by its size alone,
 * since it carries no signature. Loading fills all 256 entries first, then lets the four-byte tail
 * narrow the count and clear one alpha. Saving builds the file in a stack buffer, hands it over in
 * one write and commits it at the end.
 */
#include "formats/color_table_file.h"

#include <algorithm>
#include <cstdint>

#include "platform/io/atomic_file.h"
#include "platform/io/file_bytes.h"

namespace {
constexpr size_t kTableBytes = 768;
constexpr size_t kWithCountBytes = 772;
constexpr uint32_t kEntries = 256;

uint32_t Entry(uint8_t alpha, uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t(alpha) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
}  // namespace

bool ActParser::LoadActPalette(const std::string& fileName, ColorPalette& palette) {
  palette = ColorPalette{};
  FileBytes file;
  // One byte more than the longest form tells a longer file from it.
  if (!ReadFileBytes(fileName, kWithCountBytes + 1, file)) return false;
  if (file.Size != kTableBytes && file.Size != kWithCountBytes) return false;
  const uint8_t* d = file.Begin();
  for (uint32_t i = 0; i < kEntries; ++i) palette.Entries[i] = Entry(255, d[3 * i], d[3 * i + 1], d[3 * i + 2]);
  palette.Count = kEntries;
  if (file.Size == kWithCountBytes) {
    // A count is signed 16-bit in the file; out of range it would send users of the
    // palette past its 256 entries.
    const int32_t count = int16_t(uint16_t((d[768] << 8) | d[769]));
    // A stored 0xFFFF reads as -1 and becomes 0; 0x0200 reads as 512 and becomes 256.
    palette.Count = uint32_t(std::clamp<int32_t>(count, 0, int32_t(kEntries)));
    // 0xFFFF, which saving writes for no transparent entry, fails the range test below, so no
    // entry changes.
    const uint32_t transparent = uint32_t((d[770] << 8) | d[771]);
    if (transparent < kEntries) palette.Entries[transparent] &= 0x00FFFFFFu;
  }
  return true;
}

bool ActParser::SaveActPalette(const std::string& fileName, const ColorPalette& palette) {
  const uint32_t count = std::min(palette.Count, kEntries);
  int32_t transparent = -1;
  uint8_t bytes[kWithCountBytes] = {};
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t e = palette.Entries[i];
    bytes[3 * i] = uint8_t(e >> 16);
    bytes[3 * i + 1] = uint8_t(e >> 8);
    bytes[3 * i + 2] = uint8_t(e);
    if ((e >> 24) == 0) transparent = int32_t(i);
  }
  size_t size = kTableBytes;
  // Sixteen opaque colours end in 00 10 FF FF; 256 opaque ones need no tail and stay at 768 bytes.
  if (count < kEntries || transparent != -1) {
    bytes[768] = uint8_t(count >> 8);
    bytes[769] = uint8_t(count);
    bytes[770] = transparent == -1 ? 0xFF : 0;
    bytes[771] = transparent == -1 ? 0xFF : uint8_t(transparent);
    size = kWithCountBytes;
  }
  AtomicFileWriter out(fileName);
  out.Write(bytes, size);
  return out.Commit();
}
