/*
 * Reads and writes icon files: a header, a directory of 16-byte entries, and for each image a
 * bitmap header, colour table, colour rows and a one-bit AND mask, both sets of rows bottom-up.
 * The directory is checked against the file size first; loading then reads one image's bytes and
 * turns any depth into a 32-bit image with alpha. Images stored as PNG streams are refused. Saving
 * writes a single image at the host's own depth and derives the mask from its alpha.
 */
#include "formats/ico_parser.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "formats/thumbnail_pattern.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"
#include "platform/gp_bitmap.h"
#include "platform/pixel_access.h"

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kBitmapHeaderSize = 40;
// Where a bitmap header has its bit count, a PNG stream has the "DR" of its "IHDR".
constexpr uint16_t kPngMark = 0x5244;

// The loader takes the picture size from here, since the height in the bitmap header counts the
// mask rows as well. BitCount serves only when the bitmap header gives 0.
struct Entry {
  int32_t Width = 0, Height = 0;
  uint16_t BitCount = 0;
  uint32_t Bytes = 0, Offset = 0;
};

// Bytes of a row padded to a multiple of four: 48 pixels of 1 bit need 6 bytes and take 8, 17
// pixels of 24 bits need 51 and take 52.
int64_t RowBytes(int64_t width, int64_t bits) { return ((width * bits + 31) / 32) * 4; }

// The loader's last branch treats what is left over as 24-bit, so other depths have to be turned
// away before it.
bool KnownBitCount(uint32_t b) { return b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32; }

// A size byte of 0 stands for 256 pixels.
Entry ReadEntry(const uint8_t* e) {
  Entry r;
  r.Width = e[0] == 0 ? 256 : e[0];
  r.Height = e[1] == 0 ? 256 : e[1];
  r.BitCount = ByteCursor::LoadU16(e + 6);
  r.Bytes = ByteCursor::LoadU32(e + 8);
  r.Offset = ByteCursor::LoadU32(e + 12);
  return r;
}

// The number of images when the head starts an icon whose whole directory the file
// holds, else 0.
uint32_t DirectoryCount(const FileHead& head) {
  // The first word must be 0 and the second 1, the type of icons; cursors have 2. Three images
  // need 6 + 3 * 16 = 54 bytes, so a file of 53 gives 0.
  if (head.FirstSize() < kHeaderSize) return 0;
  const uint8_t* d = head.First();
  if (ByteCursor::LoadU16(d) != 0 || ByteCursor::LoadU16(d + 2) != 1) return 0;
  const uint32_t count = ByteCursor::LoadU16(d + 4);
  return kHeaderSize + uint64_t(count) * kEntrySize <= head.Size() ? count : 0;
}

// The icon header and the whole directory, or nothing when they are not there.
bool ReadDirectory(const FileHead& head, FileBytes& directory, uint32_t& count) {
  count = DirectoryCount(head);
  return count > 0 && head.ReadRange(0, kHeaderSize + uint64_t(count) * kEntrySize, directory);
}

// Alpha 0 where the AND mask marks a pixel transparent, 255 elsewhere.
void AlphaFromMask(const uint8_t* mask, int64_t maskRow, CImage& img) {
  // Mask row 0 is the bottom row of the picture. Only the alpha byte is written, so the colours
  // must already be in place or be filled in without touching it.
  const int32_t h = img.Height();
  for (int32_t j = 0; j < h; ++j) {
    const uint8_t* m = mask + int64_t(j) * maskRow;
    uint8_t* out = img.Pointer() + int64_t(h - 1 - j) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x) out[4 * x + 3] = platform::ReadIndex(m, x, 1) ? 0 : 255;
  }
}

}  // namespace

bool IcoParser::IsIcon(const FileHead& head) { return DirectoryCount(head) > 0; }

bool IcoParser::IsIcon(const std::string& fileName) { return HeadMatches(fileName, &IsIcon); }

int32_t IcoParser::GetFrameCount(const std::string& fileName) {
  FileHead head;
  // -1 stands for a file that cannot be opened or is shorter than the header, which keeps it apart
  // from a stored count of 0.
  if (!head.Open(fileName) || head.FirstSize() < kHeaderSize) return -1;
  return int16_t(ByteCursor::LoadU16(head.First() + 4));
}

int32_t IcoParser::GetIconBitCount(const std::string& fileName, int32_t& index) {
  FileHead head;
  FileBytes file;
  uint32_t count = 0;
  if (!head.Open(fileName) || !ReadDirectory(head, file, count)) return 0;
  // An index outside the directory is reset to 0 for the caller, but the answer is still 0 bits
  // rather than the depth of the first image.
  if (index < 0 || uint32_t(index) >= count) {
    index = 0;
    return 0;
  }
  const Entry e = ReadEntry(file.Begin() + kHeaderSize + size_t(index) * kEntrySize);
  FileBytes start;
  // The bit count is at bytes 14 and 15 of the bitmap header, so 16 bytes are enough.
  if (!head.ReadRange(e.Offset, 16, start)) return 0;
  const uint16_t bits = ByteCursor::LoadU16(start.Begin() + 14);
  if (bits == kPngMark) return 0;
  return bits != 0 ? bits : e.BitCount;
}

bool IcoParser::LoadPictureFromFile(const FileHead& head, CImage& host, int32_t& frame) {
  const std::string& fileName = head.Path();
  FileBytes directory;
  uint32_t count = 0;
  if (!ReadDirectory(head, directory, count)) return false;
  // Any frame number outside the directory loads the first image, and the caller gets the 0 back.
  if (frame < 0 || uint32_t(frame) >= count) frame = 0;
  const Entry e = ReadEntry(directory.Begin() + kHeaderSize + size_t(frame) * kEntrySize);

  // Only the image's own bytes are read, and only when the file holds them all.
  FileBytes image;
  // The minimum of 40 bytes also covers the header fields read at offsets 0, 14 and 16 below.
  if (e.Bytes < kBitmapHeaderSize || !head.ReadRange(e.Offset, e.Bytes, image)) return false;
  const uint8_t* data = image.Begin();
  const uint64_t size = e.Bytes;
  const uint32_t headerSize = ByteCursor::LoadU32(data);
  uint32_t bits = ByteCursor::LoadU16(data + 14);
  if (bits == kPngMark) return false;
  if (bits == 0) bits = e.BitCount;
  if (!KnownBitCount(bits)) return false;
  if (ByteCursor::LoadU32(data + 16) != 0) return false;  // icons hold plain pixel rows
  // The header's own length says where the colour table starts, so it may be longer than 40 bytes
  // but not longer than the image.
  if (headerSize < kBitmapHeaderSize || headerSize > size) return false;

  const int32_t w = e.Width, h = e.Height;
  const int64_t colourRow = RowBytes(w, bits), maskRow = RowBytes(w, 1);
  const int64_t colourBytes = int64_t(h) * colourRow, maskBytes = int64_t(h) * maskRow;
  // The colour table is what the resource holds besides header, rows and mask, and at
  // most what the bit count can index.
  int64_t entries = 0;
  if (bits < 16) {
    // A 32 x 32 icon of 4 bits in 744 bytes: rows of 16 bytes make 512, mask rows of 4 make 128,
    // and (744 - 512 - 128 - 40) / 4 gives 16 entries. A shortage of 1 to 3 bytes rounds to 0
    // entries here and is caught by the mask check below.
    entries = (int64_t(size) - colourBytes - maskBytes - int64_t(headerSize)) / 4;
    if (entries < 0) return false;
    if (entries > (int64_t(1) << bits)) entries = int64_t(1) << bits;
  }
  const int64_t colourStart = int64_t(headerSize) + 4 * entries;
  const bool hasMask = colourStart + colourBytes + maskBytes <= int64_t(size);
  // 32-bit images carry their own alpha and may come without a mask; all others need one.
  if (colourStart + colourBytes > int64_t(size) || (bits != 32 && !hasMask)) return false;

  if (!host.CreateNewImage(w, h, 32, 0)) return false;
  const uint8_t* colours = data + colourStart;
  // The mask is counted back from the end of the image, so spare bytes between the colour rows and
  // the mask do no harm.
  const uint8_t* mask = hasMask ? data + size - maskBytes : nullptr;
  const uint8_t* table = data + headerSize;
  for (int32_t j = 0; j < h; ++j) {
    const uint8_t* in = colours + int64_t(j) * colourRow;
    uint8_t* out = host.Pointer() + int64_t(h - 1 - j) * host.Stride();
    if (bits == 32) {
      std::memcpy(out, in, size_t(w) * 4);
      continue;
    }
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* px = out + 4 * x;
      if (bits <= 8) {
        const uint32_t index = platform::ReadIndex(in, x, int(bits));
        // An index beyond the table leaves the pixel's colour as the new image had it. Only three
        // bytes are copied, because the fourth byte of a table entry is not alpha.
        if (int64_t(index) < entries) std::memcpy(px, table + 4 * index, 3);
      } else if (bits == 16) {
        int r, g, b;
        platform::UnpackRgb555(uint16_t(in[2 * x] | (in[2 * x + 1] << 8)), r, g, b);
        px[0] = uint8_t(b);
        px[1] = uint8_t(g);
        px[2] = uint8_t(r);
      } else {
        std::memcpy(px, in + 3 * x, 3);
      }
    }
  }
  if (bits != 32) {
    AlphaFromMask(mask, maskRow, host);
  } else {
    // Old 32-bit icons leave the alpha bytes 0 and say through the mask what shows.
    bool anyAlpha = false;
    // One alpha byte other than 0 is enough to take the alpha channel as meant; the mask is then
    // ignored.
    for (int32_t y = 0; y < h && !anyAlpha; ++y)
      for (int32_t x = 0; x < w && !anyAlpha; ++x) anyAlpha = host.Pointer()[int64_t(y) * host.Stride() + 4 * x + 3] != 0;
    if (!anyAlpha) {
      if (mask) AlphaFromMask(mask, maskRow, host);
      else host.FillAlpha();
    }
  }

  Finish(host, fileName, ImageFormatIco);
  return true;
}

bool IcoParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  const int32_t b = Utility::GetPixelFormatBits(host.PixelFormat());
  if (!host.Pointer() || b == 0) return false;
  // The directory has one byte per size, 0 meaning 256: larger icons cannot be stored.
  const int32_t w = host.Width(), h = host.Height();
  if (w > 256 || h > 256) return false;
  // Depths of 16 bits and more have no colour table. The others write it in full, even when the
  // palette is shorter.
  const uint32_t entries = b == 1 ? 2 : b == 4 ? 16 : b == 8 ? 256 : 0;
  const ColorPalette& palette = host.Image() ? host.Image()->Palette() : host.Palette();
  // Indices beyond the palette give 0, which is black with alpha 0; in 4- and 8-bit images the
  // mask below therefore marks such pixels transparent.
  auto entry = [&](uint32_t i) -> uint32_t { return i < palette.Count && i < 256 ? palette.Entries[i] : 0; };
  const uint32_t maskRow = uint32_t(RowBytes(w, 1));
  // Rows are written with the host's stride, so it must equal the four-byte padded row length that
  // readers work out from width and depth.
  const uint32_t stride = uint32_t(host.Stride());
  // For 32 x 32 pixels of 32 bits this is 40 + 0 + 32 * 128 + 32 * 4 = 4264. It must match what is
  // written below, as readers find the mask and table by it.
  const uint32_t bytes = uint32_t(kBitmapHeaderSize) + 4 * entries + uint32_t(h) * stride + uint32_t(h) * maskRow;

  AtomicFileWriter out(fileName);
  out.U16(0);
  out.U16(1);
  out.U16(1);
  // A side of 256 becomes 0 here, the directory's sign for 256.
  out.U8(uint8_t(w & 0xFF));
  out.U8(uint8_t(h & 0xFF));
  out.U8(0);  // colour count
  out.U8(0);  // reserved
  out.U16(1);
  out.U16(uint16_t(b));
  out.U32(bytes);
  // With one entry the image starts right after the directory, at byte 22.
  out.U32(uint32_t(kHeaderSize + kEntrySize));
  out.U32(uint32_t(kBitmapHeaderSize));
  out.I32(w);
  out.I32(2 * h);  // colour rows and mask rows
  out.U16(1);
  out.U16(uint16_t(b));
  out.U32(0);
  out.U32(uint32_t(h) * stride);
  // The last four fields of the 40-byte header. A zero colour count means the full table for the
  // depth.
  out.Zeros(16);
  for (uint32_t i = 0; i < entries; ++i) out.U32(entry(i));
  for (int32_t y = h - 1; y >= 0; --y) out.Write(host.Pointer() + int64_t(y) * stride, stride);

  std::vector<uint8_t> maskLine(maskRow);
  for (int32_t y = h - 1; y >= 0; --y) {
    // The line is reused and bits are only ever set in it, so it has to be cleared for each row.
    std::fill(maskLine.begin(), maskLine.end(), 0);
    const uint8_t* row = host.Pointer() + int64_t(y) * stride;
    for (int32_t x = 0; x < w; ++x) {
      bool transparent = false;
      // 4-bit images treat only alpha 0 as transparent, 8- and 32-bit ones anything below 127. The
      // remaining depths keep an all-zero mask and are opaque throughout.
      if (b == 4) transparent = (entry(platform::ReadIndex(row, x, 4)) >> 24) == 0;
      else if (b == 8) transparent = (entry(row[x]) >> 24) < 127;
      else if (b == 32) transparent = row[4 * x + 3] < 127;
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
      if (transparent) maskLine[size_t(x >> 3)] |= uint8_t(0x80u >> (x & 7));
    }
    out.Write(maskLine.data(), maskLine.size());
  }
  if (!out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatIco);
  return true;
}

bool IcoParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit, int32_t frame) {
  return ThumbnailPattern::Run(
      [&](CImage& scratch) {
        // The loader may reset the frame number, so it works on a copy; the caller is not told
        // which frame was shown.
        int32_t f = frame;
        IcoParser().LoadPictureFromFile(fileName, scratch, f);
      },
      graphics, width, height, colorBit);
}
