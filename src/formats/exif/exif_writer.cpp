/*
 * Sorts property items into four directories and lays them out as one TIFF structure behind the
 * "Exif" mark. BuildSegment calls Sort once and Build up to twice, the second time without the
 * thumbnail. Build appends the parts through Tiff in file order: main directory, EXIF, GPS,
 * thumbnail directory, JPEG stream. A part's position is known only when it is reached, so the
 * pointers to it are written as zero first and patched then.
 */
#include "formats/exif/exif_writer.h"

#include <algorithm>

#include "formats/exif/exif_tags.h"

namespace ExifWriter {
namespace {

using namespace ExifTag;

struct Field {
  uint16_t Tag = 0;
  uint16_t Type = 0;
  uint32_t Count = 0;
  std::vector<uint8_t> Value;
};

// Thumbnail points into the item list given to Sort, so that list has to outlive this struct and
// its copies.
struct Directories {
  std::vector<Field> Main, Exif, Gps, Thumb;
  const std::vector<uint8_t>* Thumbnail = nullptr;
};

bool IsDecoderOnly(uint32_t id) {
  return id == LuminanceTable || id == ChrominanceTable || id == ExifIfd || id == GpsIfd || id == InteropIfd ||
         id == JpegInterchangeFormat || id == JpegInterchangeFormatLength ||
         id == 0x5028 || id == 0x502C;  // strip positions of an uncompressed thumbnail
}

Directories Sort(const std::vector<PropertyItem>& items) {
  Directories d;
  for (const PropertyItem& item : items) {
    if (item.Id == ThumbnailData) {
      if (!item.Value.empty()) d.Thumbnail = &item.Value;
      continue;
    }
    const uint32_t unit = TypeSize(item.Type);
    // A size that is no whole number of values, such as 6 bytes of LONG, drops the item.
    if (unit == 0 || item.Value.empty() || item.Value.size() % unit != 0 || IsDecoderOnly(item.Id)) continue;
    Field f;
    f.Type = item.Type;
    f.Value = item.Value;
    // Comes before the count, which includes the zero: "abc" is written with a count of 4.
    if (f.Type == Type::Ascii && f.Value.back() != 0) f.Value.push_back(0);
    f.Count = uint32_t(f.Value.size() / unit);
    std::vector<Field>* target = nullptr;
    // Asked first, because the next branch discards whatever else lies in the 0x5000 block.
    if (const uint16_t tag = ThumbnailTagOf(item.Id)) {
      f.Tag = tag;
      target = &d.Thumb;
    } else if (item.Id >= 0x5000 && item.Id <= 0x5FFF) {
      continue;  // the decoder's own items
    } else if (item.Id > 0xFFFF) {
      continue;
    } else {
      f.Tag = uint16_t(item.Id);
      target = item.Id <= LastGpsTag ? &d.Gps : IsExifDirectoryTag(item.Id) ? &d.Exif : &d.Main;
    }
    target->push_back(std::move(f));
  }
  return d;
}

Field LongField(uint16_t tag, uint32_t v) {
  Field f;
  f.Tag = tag;
  f.Type = Type::Long;
  f.Count = 1;
  f.Value = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  return f;
}

class Tiff {
 public:
  Tiff() {
    const uint8_t head[] = {'I', 'I', 42, 0, 8, 0, 0, 0};
    out_.assign(head, head + 8);
  }
  size_t Size() const { return out_.size(); }
  void Align() {
    if (out_.size() % 2) out_.push_back(0);
  }
  void Put32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out_[at + i] = uint8_t(v >> (8 * i));
  }
  void Append(const std::vector<uint8_t>& bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

  // Writes a directory at the (aligned) end. valueAt gets the position of each field's
  // value slot in field order; the result is the position of the next-directory link.
  size_t Directory(std::vector<Field>& fields, std::vector<size_t>& valueAt) {
    // Sorts the caller's own vector, so valueAt follows the sorted order and SlotOf can search
    // both side by side afterwards.
    std::stable_sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.Tag < b.Tag; });
    Align();
    const size_t start = out_.size();
    const size_t n = fields.size();
    // Two fields in a directory at byte 8 put the entries at 10 and 22, the link at 34 and the
    // longer values from 38 on. The zero fill makes the link say that no directory follows until
    // it is patched.
    out_.resize(start + 2 + 12 * n + 4, 0);
    out_[start] = uint8_t(n);
    out_[start + 1] = uint8_t(n >> 8);
    valueAt.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
      const Field& f = fields[i];
      const size_t e = start + 2 + 12 * i;
      out_[e] = uint8_t(f.Tag);
      out_[e + 1] = uint8_t(f.Tag >> 8);
      out_[e + 2] = uint8_t(f.Type);
      out_[e + 3] = uint8_t(f.Type >> 8);
      Put32(e + 4, f.Count);
      valueAt[i] = e + 8;
      if (f.Value.size() <= 4) {
        std::copy(f.Value.begin(), f.Value.end(), out_.begin() + long(e + 8));
      } else {
        // Padding has to come before the size is taken as the offset, or the offset of an odd end
        // would be one short.
        Align();
        Put32(e + 8, uint32_t(out_.size()));
        Append(f.Value);
      }
    }
    return start + 2 + 12 * n;
  }
  std::vector<uint8_t>& Bytes() { return out_; }

 private:
  std::vector<uint8_t> out_;
};

// Gives 0 for a tag that is not there; Build asks only for tags it has put in itself.
size_t SlotOf(const std::vector<Field>& fields, const std::vector<size_t>& valueAt, uint16_t tag) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].Tag == tag) return valueAt[i];
  return 0;
}

// Works on its own copy of the directories, because the thumbnail fields are moved out of it
// below.
std::vector<uint8_t> Build(Directories d, bool withThumbnail) {
  withThumbnail = withThumbnail && d.Thumbnail;
  if (d.Main.empty() && d.Exif.empty() && d.Gps.empty() && !withThumbnail) return {};
  Tiff t;
  std::vector<Field> main = d.Main;
  // The zeros hold the place of the pointers. They have to be in the list before the directory is
  // written, since its size is fixed then.
  if (!d.Exif.empty()) main.push_back(LongField(ExifIfd, 0));
  if (!d.Gps.empty()) main.push_back(LongField(GpsIfd, 0));
  std::vector<size_t> mainAt;
  const size_t mainNext = t.Directory(main, mainAt);
  std::vector<size_t> at;
  if (!d.Exif.empty()) {
    // Directory would pad an odd end itself, but only after the pointer had been stored with the
    // unpadded position.
    t.Align();
    t.Put32(SlotOf(main, mainAt, ExifIfd), uint32_t(t.Size()));
    t.Directory(d.Exif, at);
  }
  if (!d.Gps.empty()) {
    t.Align();
    t.Put32(SlotOf(main, mainAt, GpsIfd), uint32_t(t.Size()));
    t.Directory(d.Gps, at);
  }
  if (withThumbnail) {
    std::vector<Field> thumb;
    for (Field& f : d.Thumb)
      if (f.Tag != Compression) thumb.push_back(std::move(f));
    Field compression;
    compression.Tag = Compression;
    compression.Type = Type::Short;
    compression.Count = 1;
    compression.Value = {6, 0};  // JPEG
    thumb.push_back(compression);
    thumb.push_back(LongField(JpegInterchangeFormat, 0));
    thumb.push_back(LongField(JpegInterchangeFormatLength, uint32_t(d.Thumbnail->size())));
    t.Align();
    // Links the thumbnail directory behind the main one; without a thumbnail the link stays 0.
    t.Put32(mainNext, uint32_t(t.Size()));
    std::vector<size_t> thumbAt;
    t.Directory(thumb, thumbAt);
    t.Align();
    t.Put32(SlotOf(thumb, thumbAt, JpegInterchangeFormat), uint32_t(t.Size()));
    t.Append(*d.Thumbnail);
  }
  // Put in front last, because the offsets inside count from the TIFF header and not from this
  // mark.
  std::vector<uint8_t> segment = {'E', 'x', 'i', 'f', 0, 0};
  segment.insert(segment.end(), t.Bytes().begin(), t.Bytes().end());
  return segment;
}

}  // namespace

std::vector<uint8_t> BuildSegment(const std::vector<PropertyItem>& items) {
  const Directories d = Sort(items);
  std::vector<uint8_t> segment = Build(d, true);
  // The six bytes of the mark count towards the limit too.
  if (segment.size() > kMostSegment) segment = Build(d, false);
  if (segment.size() > kMostSegment) segment.clear();
  return segment;
}

}  // namespace ExifWriter
