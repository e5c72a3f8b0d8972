/*
 * Turns bitmaps embedded in metafile records into 32-bit QImages with the top row first. DecodeDib
 * parses the info block, checks the format and the claimed size against the bytes at hand, builds
 * a colour table for depths up to 8 bits, then fills the image in a branch chosen by pixel depth.
 * DecodeBitmap16 rewrites the older record form as an info block with padded rows and sends it
 * down the same path. A refusal returns a result whose image is null.
 */
#include "platform/metafile/dib_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/io/byte_cursor.h"
#include "platform/dib_transfer.h"
#include "platform/dib_section.h"
#include "platform/pixel_access.h"

namespace platform::metafile {

namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
// A two-byte run-length code makes at most 255 pixels.
constexpr uint64_t kMostPixelsPerRleByte = 128;

// The 12-byte header has no compression or colour count, so both stay 0 there, which later reads
// as plain data with a full-length table.
struct Header {
  uint32_t Size = 0;
  int32_t Width = 0, Height = 0;
  uint32_t Bits = 0, Compression = 0, ColoursUsed = 0;
  DibTransfer::BitFieldMasks Masks;
  bool HasMasks = false;
};

// Width and height are passed on without a range check, and a negative height, meaning top row
// first, keeps its sign.
bool ReadHeader(const uint8_t* info, size_t size, Header& h) {
  ByteCursor c(info, size);
  h.Size = c.U32();
  if (!c.Ok()) return false;
  if (h.Size == 12) {
    h.Width = c.U16();
    h.Height = c.I16();
    c.U16();
    h.Bits = c.U16();
    return c.Ok();
  }
  if (h.Size < 40 || h.Size > 124 || size < h.Size) return false;
  h.Width = c.I32();
  h.Height = c.I32();
  c.U16();  // planes
  h.Bits = c.U16();
  h.Compression = c.U32();
  c.Skip(12);
  h.ColoursUsed = c.U32();
  if (h.Compression == kBitFields || h.Compression == kAlphaBitFields) {
    // Masks follow a 40-byte header and sit inside the longer ones.
    ByteCursor m(info, size);
    m.Seek(40);
    h.Masks.Red = m.U32();
    h.Masks.Green = m.U32();
    h.Masks.Blue = m.U32();
    // A 40-byte header is followed by a fourth mask only with kAlphaBitFields; a header of 56
    // bytes or more has room for it inside, as 40 + 4 x 4 = 56.
    if (h.Compression == kAlphaBitFields || h.Size >= 56) h.Masks.Alpha = m.U32();
    if (!m.Ok()) return false;
    h.HasMasks = true;
  }
  return c.Ok();
}

// Masks stored behind a 40-byte header push the colour table back: three to 40 + 12 = 52, four to
// 40 + 16 = 56.
size_t TableOffset(const Header& h) {
  if (h.Size == 40 && h.Compression == kBitFields) return 52;
  if (h.Size == 40 && h.Compression == kAlphaBitFields) return 56;
  return h.Size;
}

}  // namespace

// Width and height are left untouched on failure; on success the height can be negative.
bool DibSize(const uint8_t* info, size_t size, int32_t& width, int32_t& height) {
  Header h;
  if (!info || !ReadHeader(info, size, h)) return false;
  width = h.Width;
  height = h.Height;
  return true;
}

DecodedDib DecodeDib(const DibBlock& block, const LogPalette* palette) {
  DecodedDib out;
  Header h;
  if (!block.Info || !ReadHeader(block.Info, block.InfoSize, h)) return out;
  // Widened before llabs because the lowest 32-bit height has no positive 32-bit counterpart; it
  // becomes 2147483648 and fails the range test below.
  const int64_t width = h.Width, height = std::llabs(int64_t(h.Height));
  const bool bottomUp = h.Height > 0;
  const int bits = int(h.Bits);
  if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return out;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return out;
  if (width * height * 4 > kMaxSectionBytes) return out;
  const bool rle = h.Compression == kRle8 || h.Compression == kRle4;
  // Run-length data must be bottom-up, and its code must match the depth.
  if (rle && (!bottomUp || (h.Compression == kRle8) != (bits == 8) || (h.Compression == kRle4) != (bits == 4)))
    return out;
  if (!rle && h.Compression != kRgb && !(h.HasMasks && (bits == 16 || bits == 32))) return out;

  const int64_t stride = SectionStride(width, bits);
  if (rle) {
    // Compressed rows have no fixed length, so the pixel count is held against the data size
    // instead: 100 bytes admit 100 x 128 + 4096 = 16896 pixels. This keeps a tiny record from
    // claiming a huge image.
    if (uint64_t(width) * uint64_t(height) > uint64_t(block.BitsSize) * kMostPixelsPerRleByte + 4096) return out;
  } else if (!block.Bits || uint64_t(stride) * uint64_t(height) > block.BitsSize) {
    return out;
  }

  // The colour table: colours, or indices into the selected palette.
  uint32_t table[256] = {};
  if (bits <= 8) {
    const uint32_t most = 1u << bits;
    uint32_t n = h.ColoursUsed == 0 ? most : std::min(h.ColoursUsed, most);
    const size_t at = TableOffset(h);
    const size_t entry = h.Size == 12 ? 3 : (block.Usage == 1 ? 2 : 4);
    if (at > block.InfoSize) return out;
    // Only whole entries that the block holds are read. With 8 bits, a 40-byte header and 340
    // bytes of info, (340 - 40) / 4 = 75 are filled and the other slots stay 0.
    n = uint32_t(std::min<size_t>(n, (block.InfoSize - at) / entry));
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* e = block.Info + at + i * entry;
      if (entry == 2) {
        const uint32_t index = uint32_t(e[0] | (e[1] << 8));
        COLORREF c = 0;
        // A missing palette or an index past its end gives opaque black.
        if (palette && palette->Entries && index < palette->Entries->size()) c = (*palette->Entries)[index];
        table[i] = 0xFF000000u | (uint32_t(RedOf(c)) << 16) | (uint32_t(GreenOf(c)) << 8) | BlueOf(c);
      } else {
        table[i] = 0xFF000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
      }
    }
  }

  QImage image(int(width), int(height), QImage::Format_ARGB32);
  if (image.isNull()) return out;
  const DibTransfer::Rows dst{image.bits(), image.bytesPerLine(), int32_t(width), int32_t(height)};

  if (bits <= 8) {
    std::vector<uint8_t> decoded;
    const uint8_t* rows = block.Bits;
    bool rowsBottomUp = bottomUp;
    if (rle) {
      // The stride is that of plain rows, so the loop below reads both kinds. Pixels the decoder
      // does not write keep index 0 and take the first table colour.
      decoded.assign(size_t(stride * height), 0);
      const DibTransfer::Rows idx{decoded.data(), stride, int32_t(width), int32_t(height)};
      DibTransfer::DecodeRle(block.Bits, block.Bits ? block.BitsSize : 0, bits, true, idx);
      rows = decoded.data();
      rowsBottomUp = false;  // the decoder put the rows top-down
    }
    for (int64_t y = 0; y < height; ++y) {
      const uint8_t* src = rows + (rowsBottomUp ? height - 1 - y : y) * stride;
      uint32_t* d = reinterpret_cast<uint32_t*>(image.scanLine(int(y)));
      for (int64_t x = 0; x < width; ++x) d[x] = table[ReadIndex(src, int32_t(x), bits)];
    }
  } else if (bits == 16) {
    DibTransfer::Convert16Bit(block.Bits, stride, bottomUp, h.HasMasks ? h.Masks : DibTransfer::kDefault16Masks,
                              32, dst);
    // Alpha is forced to opaque, whatever the conversion left there.
    for (int64_t y = 0; y < height; ++y) {
      uint8_t* d = image.scanLine(int(y));
      for (int64_t x = 0; x < width; ++x) d[4 * x + 3] = 255;
    }
  } else if (bits == 24) {
    for (int64_t y = 0; y < height; ++y) {
      const uint8_t* s = block.Bits + (bottomUp ? height - 1 - y : y) * stride;
      uint8_t* d = image.scanLine(int(y));
      for (int64_t x = 0; x < width; ++x, s += 3, d += 4) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = 255;
      }
    }
  } else if (h.HasMasks) {
    DibTransfer::Convert32Bit(block.Bits, stride, bottomUp, h.Masks, dst);
    // Without an alpha mask the fourth byte has no meaning, so it is made opaque and HasAlpha
    // stays false.
    if (h.Masks.Alpha == 0) {
      for (int64_t y = 0; y < height; ++y) {
        uint8_t* d = image.scanLine(int(y));
        for (int64_t x = 0; x < width; ++x) d[4 * x + 3] = 255;
      }
    }
    out.HasAlpha = h.Masks.Alpha != 0;
  } else {
    for (int64_t y = 0; y < height; ++y)
      std::memcpy(image.scanLine(int(y)), block.Bits + (bottomUp ? height - 1 - y : y) * stride, size_t(width) * 4);
    out.HasAlpha = true;
  }
  out.Image = std::move(image);
  out.BottomUp = bottomUp;
  return out;
}

DecodedDib DecodeBitmap16(const uint8_t* p, size_t n, size_t bitsAt, const LogPalette* palette) {
  if (n < 10 || bitsAt > n) return DecodedDib();
  ByteCursor c(p, n);
  c.Seek(2);
  const int32_t width = c.I16(), height = c.I16(), rowBytes = c.I16();
  const uint32_t bits = p[9];
  if (width <= 0 || height <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return DecodedDib();
  const uint64_t need = (uint64_t(width) * bits + 7) / 8;
  // A negative rowBytes becomes a huge unsigned number here and fails the second test.
  if (uint64_t(rowBytes) < need || uint64_t(rowBytes) * uint64_t(height) > n - bitsAt) return DecodedDib();
  // The same rows as a top-down device-independent bitmap: 4-byte rows and a table.
  static const uint8_t kVga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                      {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                      {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                      {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  const uint32_t entries = bits <= 8 ? 1u << bits : 0;
  // The zero fill matters: compression 0 means plain data, and colour count 0 a full table.
  std::vector<uint8_t> info(40 + 4 * size_t(entries), 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(info.data() + at, &v, 4); };
  put32(0, 40);
  put32(4, uint32_t(width));
  // The negative height tells DecodeDib that the rows are top-down.
  put32(8, uint32_t(-height));
  info[12] = 1;
  info[14] = uint8_t(bits);
  for (uint32_t i = 0; i < entries; ++i) {
    uint8_t* e = info.data() + 40 + 4 * size_t(i);  // blue, green, red, 0
    if (bits == 1) {
      e[0] = e[1] = e[2] = i ? 255 : 0;
    } else if (bits == 4) {
      e[0] = kVga[i][2];
      e[1] = kVga[i][1];
      e[2] = kVga[i][0];
    } else if (palette && palette->Entries && i < palette->Entries->size()) {
      const COLORREF col = (*palette->Entries)[i];
      e[0] = BlueOf(col);
      e[1] = GreenOf(col);
      e[2] = RedOf(col);
    } else {
      e[0] = e[1] = e[2] = uint8_t(i);
    }
  }
  // Rows are repacked to a multiple of 4 bytes: 10 one-bit pixels need 2 bytes and get 4.
  const size_t stride = size_t((need + 3) / 4 * 4);
  std::vector<uint8_t> rows(stride * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(rows.data() + stride * size_t(y), p + bitsAt + size_t(rowBytes) * size_t(y), size_t(need));
  DibBlock block;
  block.Info = info.data();
  block.InfoSize = info.size();
  block.Bits = rows.data();
  block.BitsSize = rows.size();
  // Palette colours are already resolved into the table, so no palette is passed on.
  DecodedDib d = DecodeDib(block, nullptr);
  // DecodeDib sets this for plain 32-bit pixels; clearing it changes the flag only, not the fourth
  // bytes in the image.
  d.HasAlpha = false;
  return d;
}

}  // namespace platform::metafile
