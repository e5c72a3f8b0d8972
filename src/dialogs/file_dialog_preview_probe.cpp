/*
 * Reads a picture's declared width and height from its header without decoding pixels.
 * PeekDeclaredSize picks a reader by format: PNG and GIF are answered from the first bytes
 * FileHead holds, JPEG from a longer prefix, TIFF by reads at the offsets its directories give.
 * After a false result the output values mean nothing, since the TIFF reader may have set them to
 * -1.
 */
#include "dialogs/file_dialog_preview_probe.h"

#include <cstring>
#include <set>

#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "formats/codecs/library_codecs.h"
#include "platform/jpeg_codec.h"

namespace CommonDialog {
namespace {

// Headers, EXIF blocks and colour profiles in front of a JPEG frame header; a larger
// head is left to the decoder's own limits.
constexpr uint64_t kJpegHeadBytes = uint64_t(4) << 20;

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// After the 8-byte signature come the chunk's length and, at 12, its name, then width at 16 and
// height at 20, both big-endian, which takes 24 bytes.
bool PeekPng(const FileHead& head, int64_t& width, int64_t& height) {
  if (head.FirstSize() < 24 || std::memcmp(head.First() + 12, "IHDR", 4) != 0) return false;
  width = Big32(head.First() + 16);
  height = Big32(head.First() + 20);
  return true;
}

bool PeekGif(const FileHead& head, int64_t& width, int64_t& height) {
  if (head.FirstSize() < 10) return false;
  const uint8_t* p = head.First();
  width = p[6] | p[7] << 8;
  height = p[8] | p[9] << 8;
  return true;
}

bool PeekJpeg(const FileHead& head, int64_t& width, int64_t& height) {
  FileBytes bytes;
  platform::Jpeg::Header header;
  if (!head.ReadPrefix(kJpegHeadBytes, bytes) || !platform::Jpeg::ReadHeader(bytes.Begin(), bytes.Size, header))
    return false;
  width = header.Width;
  height = header.Height;
  return true;
}

// Classic TIFF: walks the chain of directories to page `frame` and reads its image
// width and length tags.
class TiffHead {
 public:
  // Keeps a reference, so the file head must outlive this object.
  explicit TiffHead(const FileHead& file) : file_(file) {}

  bool PageSize(int32_t frame, int64_t& width, int64_t& height) {
    FileBytes head;
    if (!file_.ReadRange(0, 8, head)) return false;
    const uint8_t* p = head.Begin();
    // The byte order has to be settled first, as U16 and U32 depend on it for everything after.
    if (p[0] == 'I' && p[1] == 'I') little_ = true;
    else if (p[0] == 'M' && p[1] == 'M') little_ = false;
    else return false;
    if (U16(p + 2) != 42) return false;
    uint64_t offset = U32(p + 4);
    std::set<uint64_t> seen;
    for (int32_t page = 0; page < frame; ++page) {
      // A directory offset met before means the chain loops; the page limit also bounds a long
      // chain without loops.
      if (!seen.insert(offset).second || page >= LibraryCodecs::kMostFrames) return false;
      FileBytes count;
      if (offset == 0 || !file_.ReadRange(offset, 2, count)) return false;
      FileBytes next;
      // Skips the 2-byte count and the 12-byte entries: a directory at 8 with 10 entries has its
      // link to the next at 8 + 2 + 120 = 130.
      if (!file_.ReadRange(offset + 2 + 12 * uint64_t(U16(count.Begin())), 4, next)) return false;
      offset = U32(next.Begin());
    }
    FileBytes count;
    if (offset == 0 || !file_.ReadRange(offset, 2, count)) return false;
    const uint32_t entries = U16(count.Begin());
    FileBytes table;
    if (!file_.ReadRange(offset + 2, 12 * uint64_t(entries), table)) return false;
    // -1 marks a tag that was not met or has another type, which makes the result false.
    width = height = -1;
    for (uint32_t i = 0; i < entries; ++i) {
      const uint8_t* e = table.Begin() + 12 * i;
      const uint16_t tag = U16(e), type = U16(e + 2);
      if (tag != 256 && tag != 257) continue;
      // SHORT values stand in the first two bytes of the value field, LONG in all four.
      const int64_t value = type == 3 ? U16(e + 8) : type == 4 ? U32(e + 8) : -1;
      (tag == 256 ? width : height) = value;
    }
    return width >= 0 && height >= 0;
  }

 private:
  uint32_t U16(const uint8_t* p) const { return little_ ? p[0] | p[1] << 8 : p[0] << 8 | p[1]; }
  uint32_t U32(const uint8_t* p) const {
    return little_ ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24 : Big32(p);
  }

  const FileHead& file_;
  bool little_ = true;
};

}  // namespace

bool PeekDeclaredSize(const FileHead& head, int32_t format, int32_t frame, int64_t& width, int64_t& height) {
  switch (format) {
    case ImageFormatPng: return PeekPng(head, width, height);
    case ImageFormatJpg: return PeekJpeg(head, width, height);
    case ImageFormatGif: return PeekGif(head, width, height);
    case ImageFormatTif: return TiffHead(head).PageSize(frame < 0 ? 0 : frame, width, height);
    default: return false;
  }
}

bool PeekDeclaredSize(const std::string& fileName, int32_t format, int32_t frame, int64_t& width, int64_t& height) {
  FileHead head;
  return head.Open(fileName) && PeekDeclaredSize(head, format, frame, width, height);
}

// JPEG sides are divided by eight and rounded up: 801 x 600 counts as 101 x 75 = 7575 pixels, a
// PNG of that size as 480600.
int64_t PreviewDecodedPixels(int32_t format, int64_t width, int64_t height) {
  if (format == ImageFormatJpg) return ((width + 7) / 8) * ((height + 7) / 8);
  return width * height;
}

}  // namespace CommonDialog
