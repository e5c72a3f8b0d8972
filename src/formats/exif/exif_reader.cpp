/*
 * Walks a TIFF block held in memory and collects its directory entries as property items.
 * ReadItems checks the header through TiffBlock, then has ReadDirectory read the main directory,
 * which yields the offsets of the others; ReadValue fetches the bytes of each entry. Two sets live
 * through the whole walk, one of directory offsets already visited and one of ids already added.
 * Because of the second, the order of the directories decides which of two items with the same id
 * survives.
 */
#include "formats/exif/exif_reader.h"

#include <set>

#include "formats/exif/exif_tags.h"

namespace ExifReader {
namespace {

using namespace ExifTag;

// Borrows the bytes, which have to outlive it. U16, U32 and At check no range themselves, so Holds
// has to come before a read beyond the 8-byte header.
class TiffBlock {
 public:
  TiffBlock(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Init() {
    if (size_ < 8) return false;
    if (data_[0] == 'I' && data_[1] == 'I') big_ = false;
    else if (data_[0] == 'M' && data_[1] == 'M') big_ = true;
    else return false;
    return U16(2) == 42;
  }
  // Compares n with what is left after offset instead of adding the two, so a huge n cannot wrap
  // round and pass.
  bool Holds(uint64_t offset, uint64_t n) const { return offset <= size_ && n <= size_ - offset; }
  uint16_t U16(uint64_t at) const {
    const uint8_t* p = data_ + at;
    return big_ ? uint16_t((p[0] << 8) | p[1]) : uint16_t(p[0] | (p[1] << 8));
  }
  uint32_t U32(uint64_t at) const {
    const uint8_t* p = data_ + at;
    return big_ ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                : uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  }
  const uint8_t* At(uint64_t at) const { return data_ + at; }
  bool BigEndian() const { return big_; }

 private:
  const uint8_t* data_;
  size_t size_;
  bool big_ = false;
};

struct Entry {
  uint16_t Tag;
  uint16_t Type;
  std::vector<uint8_t> Value;  // little-endian
  uint32_t Offset;             // the LONG value, for pointer tags
};

// The value bytes of entry `at`, turned little-endian element by element.
bool ReadValue(const TiffBlock& b, uint64_t at, uint16_t type, uint32_t count, std::vector<uint8_t>& out) {
  const uint32_t unit = TypeSize(type);
  if (unit == 0) return false;
  // A value of up to 4 bytes sits in the entry itself; for a longer one the slot holds its offset.
  // Two SHORTs fit in place, three take 6 bytes and are fetched from elsewhere.
  const uint64_t total = uint64_t(count) * unit;
  uint64_t from = at + 8;
  if (total > 4) from = b.U32(at + 8);
  if (!b.Holds(from, total)) return false;
  const uint8_t* p = b.At(from);
  out.assign(p, p + total);
  if (b.BigEndian()) {
    // Each word is reversed on its own: 00 00 00 48 becomes 48 00 00 00. Reversing a rational as 8
    // bytes would exchange numerator and denominator.
    const uint32_t word = unit == 8 ? 4 : unit;  // rationals are two 32-bit numbers
    if (word > 1)
      for (uint64_t i = 0; i + word <= total; i += word)
        for (uint32_t k = 0; k < word / 2; ++k) std::swap(out[i + k], out[i + word - 1 - k]);
  }
  return true;
}

// Entries of the directory at `offset`; `next` gets the following directory's offset.
std::vector<Entry> ReadDirectory(const TiffBlock& b, uint32_t offset, std::set<uint32_t>& seen, uint32_t* next) {
  std::vector<Entry> entries;
  if (next) *next = 0;
  // An offset below 8 would point into the header; that covers 0, which means no directory. The
  // insert fails for an offset visited before.
  if (offset < 8 || !seen.insert(offset).second || !b.Holds(offset, 2)) return entries;
  uint64_t count = b.U16(offset);
  // Entries that would run past the block are not there.
  uint64_t at = uint64_t(offset) + 2;
  for (uint64_t i = 0; i < count && b.Holds(at, 12); ++i, at += 12) {
    Entry e;
    e.Tag = b.U16(at);
    e.Type = b.U16(at + 2);
    const uint32_t n = b.U32(at + 4);
    e.Offset = b.U32(at + 8);
    if (!ReadValue(b, at, e.Type, n, e.Value)) continue;
    entries.push_back(std::move(e));
  }
  // The link is taken only when every announced entry was kept. One skipped entry leaves it 0, and
  // ReadItems then looks for no thumbnail directory.
  if (next && b.Holds(at, 4) && entries.size() == count) *next = b.U32(at);
  return entries;
}

void Add(std::vector<PropertyItem>& items, std::set<uint32_t>& ids, uint32_t id, uint16_t type,
         std::vector<uint8_t> value) {
  if (!ids.insert(id).second) return;  // one item per id: the first one counts
  items.push_back({id, type, std::move(value)});
}

// Offset is the raw slot of the entry, so it is the pointer itself only when the value is exactly
// 4 bytes long.
bool IsPointer(const Entry& e) { return (e.Type == Type::Long || e.Type == Type::Undefined) && e.Value.size() == 4; }

}  // namespace

std::vector<PropertyItem> ReadItems(const uint8_t* tiff, size_t size) {
  std::vector<PropertyItem> items;
  if (!tiff) return items;
  TiffBlock b(tiff, size);
  if (!b.Init()) return items;
  std::set<uint32_t> seen, ids;
  uint32_t ifd1 = 0, exifAt = 0, gpsAt = 0;
  for (Entry& e : ReadDirectory(b, b.U32(4), seen, &ifd1)) {
    // A main directory's compression and JPEG position describe no thumbnail here.
    if (e.Tag == Compression || e.Tag == JpegInterchangeFormat || e.Tag == JpegInterchangeFormatLength) continue;
    if (e.Tag == ExifIfd || e.Tag == GpsIfd) {
      if (!IsPointer(e)) continue;
      (e.Tag == ExifIfd ? exifAt : gpsAt) = e.Offset;
    }
    // The two pointer tags get here as well and are listed like other items; ExifWriter drops them
    // again.
    Add(items, ids, e.Tag, e.Type, std::move(e.Value));
  }
  if (exifAt) {
    for (Entry& e : ReadDirectory(b, exifAt, seen, nullptr)) {
      // The interoperability directory is not carried, so neither is its pointer.
      if (e.Tag == InteropIfd) continue;
      Add(items, ids, e.Tag, e.Type, std::move(e.Value));
    }
  }
  if (gpsAt) {
    for (Entry& e : ReadDirectory(b, gpsAt, seen, nullptr))
      if (e.Tag <= LastGpsTag) Add(items, ids, e.Tag, e.Type, std::move(e.Value));
  }
  if (ifd1) {
    uint32_t start = 0, length = 0;
    bool hasStart = false, hasLength = false;
    for (Entry& e : ReadDirectory(b, ifd1, seen, nullptr)) {
      const uint32_t id = ThumbnailIdOf(e.Tag);
      if (id == 0) continue;
      if (e.Tag == JpegInterchangeFormat && IsPointer(e)) start = e.Offset, hasStart = true;
      // Decoded before Add moves the bytes away. They are little-endian by now, even in a
      // big-endian file.
      if (e.Tag == JpegInterchangeFormatLength && e.Value.size() == 4) {
        length = uint32_t(e.Value[0]) | (uint32_t(e.Value[1]) << 8) | (uint32_t(e.Value[2]) << 16) |
                 (uint32_t(e.Value[3]) << 24);
        hasLength = true;
      }
      Add(items, ids, id, e.Type, std::move(e.Value));
    }
    // The start counts from the beginning of the TIFF block, like the directory offsets.
    if (hasStart && hasLength && length > 0 && b.Holds(start, length))
      Add(items, ids, ThumbnailData, Type::Byte, std::vector<uint8_t>(b.At(start), b.At(start) + length));
  }
  return items;
}

}  // namespace ExifReader
