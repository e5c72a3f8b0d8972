/*
 * Reads and writes rasters made of a 32-byte big-endian header, an optional colour map and rows
 * padded to 16 bits. Loading checks the header, bounds the map, weighs the claimed size against
 * the bytes present, and then allocates, unpacks encoded data and converts each row to the image's
 * byte order. Saving runs the other way: it builds the padded rows in memory, encodes them if
 * asked, and writes header, map and body through an atomic writer. Both directions take their row
 * sizes from the same helpers, so they agree on padding.
 */
#include "formats/ras_parser.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/ras_run_length.h"
#include "image/cimage.h"
#include "base/pixel_math.h"
#include "image/utility_pixel.h"

namespace {

constexpr uint32_t kMagic = 0x59A66A95;
constexpr size_t kHeaderSize = 32;
// The type decides two things when loading: whether the rows must be unpacked, and whether colour
// pixels are red first. Type 0 is read like the standard type.
constexpr uint32_t kTypeStandard = 1, kTypeEncoded = 2, kTypeRgb = 3;

// Fields stand in file order. Loading does not consult Length; it goes by the bytes the file
// really holds.
struct Header {
  uint32_t Magic, Width, Height, Depth, Length, Type, MapType, MapLength;
};

// Needs 32 readable bytes at d; callers check the size first. The order of the reads is the file
// layout.
Header ReadHeader(const uint8_t* d) {
  ByteCursor c(d, kHeaderSize);
  Header h;
  h.Magic = c.U32BE();
  h.Width = c.U32BE();
  h.Height = c.U32BE();
  h.Depth = c.U32BE();
  h.Length = c.U32BE();
  h.Type = c.U32BE();
  h.MapType = c.U32BE();
  h.MapLength = c.U32BE();
  return h;
}

// Width and height must fit a signed 32-bit number because the loader casts them to int32_t for
// the new image.
bool Valid(const Header& h) {
  return h.Magic == kMagic && h.Width > 0 && h.Width <= 0x7FFFFFFF && h.Height > 0 && h.Height <= 0x7FFFFFFF &&
         (h.Depth == 1 || h.Depth == 8 || h.Depth == 24 || h.Depth == 32) && h.Type <= 5;
}

// Pixel bytes of a row, and the row with its padding to a 16-bit unit.
int64_t PixelBytes(int64_t width, uint32_t depth) { return depth == 1 ? (width + 7) / 8 : width * (depth / 8); }
// Adding 1 and clearing the lowest bit rounds up to even: 3 pixels of 24 bits are 9 bytes, padded
// to 10.
int64_t PaddedBytes(int64_t width, uint32_t depth) { return (PixelBytes(width, depth) + 1) & ~int64_t(1); }

// Spreads 0 to 255 evenly over the entries: depth 1 gives 0 and 255, depth 8 gives v = i. Depth
// must be at least 1, or n - 1 would be 0.
ColorPalette GreyRamp(uint32_t depth) {
  ColorPalette p;
  const uint32_t n = 1u << depth;
  p.Count = n;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t v = uint8_t(RoundHalfEven(double(i) * 255.0 / double(n - 1)));
    p.Entries[i] = Utility::PackColor(255, v, v, v);
  }
  return p;
}

void PutU32BE(std::vector<uint8_t>& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

}  // namespace

bool RasParser::IsRas(const std::string& fileName) { return HeadMatches(fileName, &IsRas); }

bool RasParser::IsRas(const FileHead& head) { return head.FirstSize() >= kHeaderSize && Valid(ReadHeader(head.First())); }

bool RasParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsRas(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file) || file.Size < kHeaderSize) return false;
  const Header h = ReadHeader(file.Begin());
  if (!Valid(h)) return false;  // changed since it was recognised
  ByteCursor c(file.Begin(), file.Size);
  // A null result means the map runs past the end of the file. Ruling that out keeps the
  // subtraction for the available bytes from wrapping.
  const uint8_t* map = c.At(kHeaderSize, h.MapLength);
  if (!map) return false;
  const uint64_t dataOffset = kHeaderSize + uint64_t(h.MapLength);
  const uint8_t* data = file.Begin() + dataOffset;
  const uint64_t available = file.Size - dataOffset;

  const int64_t width = h.Width, height = h.Height;
  // As an example for the size test below, 4 plain rows of 3 pixels at 24 bits have 9 pixel bytes,
  // 10 padded, and need 3 * 10 + 9 = 39 bytes. With 39 available, (39 - 9) / 10 = 3 covers the 3
  // rows before the last; with 38 it is 2 and the file is refused.
  const int64_t padded = PaddedBytes(width, h.Depth);
  const bool encoded = h.Type == kTypeEncoded;
  // Plain data must hold every row (the last one may lack its padding); encoded data
  // cannot expand beyond its code's largest ratio. Plain sizes are compared by division:
  // the header's sizes multiplied could pass 64 bits.
  if (encoded ? !FormatSizePlausible(ImageFormatRas, padded, height, 8, available)
              : (uint64_t(PixelBytes(width, h.Depth)) > available ||
                 uint64_t(height - 1) > (available - uint64_t(PixelBytes(width, h.Depth))) / uint64_t(padded)))
    return false;

  ColorPalette palette;
  if (h.Depth <= 8) {
    const uint32_t most = 1u << h.Depth;
    if (h.MapType == 1 && h.MapLength >= 3) {
      // Type 1 keeps the colours in three planes. At depth 8 a 48-byte map gives 16 entries, and
      // entry 1 comes from bytes 1, 17 and 33.
      const uint32_t n = std::min(most, h.MapLength / 3);
      palette.Count = n;
      for (uint32_t i = 0; i < n; ++i) palette.Entries[i] = Utility::PackColor(255, map[i], map[n + i], map[2 * n + i]);
    } else if (h.MapType == 2 && h.MapLength >= 3) {
      // Type 2 keeps red, green and blue together, so entry 1 comes from bytes 3, 4 and 5.
      const uint32_t n = std::min(most, h.MapLength / 3);
      palette.Count = n;
      for (uint32_t i = 0; i < n; ++i)
        palette.Entries[i] = Utility::PackColor(255, map[3 * i], map[3 * i + 1], map[3 * i + 2]);
    } else {
      palette = GreyRamp(h.Depth);
    }
  }

  std::vector<uint8_t> decoded;
  if (encoded) {
    // Zero-filled, so a stream that ends early leaves the remaining bytes 0.
    decoded.assign(size_t(padded * height), 0);
    RasRunLength::Decode(data, size_t(available), decoded.data(), decoded.size());
    // From here the row loop treats both kinds alike. The vector is declared outside this block
    // because data points into it until the loop is done.
    data = decoded.data();
  }
  if (!host.CreateNewImage(int32_t(width), int32_t(height), int32_t(h.Depth), 0)) return false;
  const int64_t pixelBytes = PixelBytes(width, h.Depth);
  // Standard files keep colour pixels as blue, green, red (after a pad or alpha byte at
  // 32 bits); only the raw-byte-order type keeps red, green, blue.
  const bool rgb = h.Type == kTypeRgb;
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* in = data + padded * y;
    uint8_t* out = host.Pointer() + y * host.Stride();
    // The available count measures packed bytes when the file is encoded, so it can limit plain
    // rows only; decoded rows have their full length.
    const int64_t n = encoded ? pixelBytes : std::min<int64_t>(pixelBytes, int64_t(available) - padded * y);
    switch (h.Depth) {
      case 1:
        // A set bit is black in the file, the reverse of the image, and saving inverts it back.
        for (int64_t i = 0; i < n; ++i) out[i] = uint8_t(~in[i]);
        break;
      case 8: std::memcpy(out, in, size_t(n)); break;
      case 24:
        for (int64_t x = 0; x < width; ++x, in += 3, out += 3) {
          out[0] = rgb ? in[2] : in[0];
          out[1] = in[1];
          out[2] = rgb ? in[0] : in[2];
        }
        break;
      default:
        for (int64_t x = 0; x < width; ++x, in += 4, out += 4) {
          // The file's first byte moves to the end: standard 00 10 20 30 becomes 10 20 30 00.
          out[0] = rgb ? in[3] : in[1];
          out[1] = rgb ? in[2] : in[2];
          out[2] = rgb ? in[1] : in[3];
          out[3] = in[0];
        }
    }
  }
  if (h.Depth == 8) {
    host.SetPalette(palette);
    // Only a full 256-entry grey palette earns the grey format; a shorter one stays indexed.
    host.SetPixelFormat(palette.Count == 256 && Utility::IsGrayPalette(palette) ? PixelFormat8bppGray
                                                                                 : PixelFormat8bppIndexed);
  }
  // Many writers leave the fourth byte 0; such pictures are opaque, not invisible.
  if (h.Depth == 32) host.CheckAlpha();
  host.SetRleCompress(encoded);
  Finish(host, fileName, ImageFormatRas);
  return true;
}

bool RasParser::SavePictureToFile(const std::string& fileName, CImage& host, bool compress) {
  const uint32_t depth = uint32_t(Utility::GetPixelFormatBits(host.PixelFormat()));
  if (!host.Pointer() || (depth != 1 && depth != 8 && depth != 24 && depth != 32)) return false;
  const int64_t width = host.Width(), height = host.Height();
  const int64_t padded = PaddedBytes(width, depth), pixelBytes = PixelBytes(width, depth);
  // Limits the row block to what a signed 32-bit size can hold, before it is allocated.
  if (padded * height > 0x7FFFFFFF) return false;

  // The zero fill also sets the padding bytes, which the loop below does not write.
  std::vector<uint8_t> rows(size_t(padded * height), 0);
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* in = host.Pointer() + y * host.Stride();
    uint8_t* out = rows.data() + padded * y;
    if (depth == 1) {
      for (int64_t i = 0; i < pixelBytes; ++i) out[i] = uint8_t(~in[i]);
    } else if (depth == 8) {
      std::memcpy(out, in, size_t(pixelBytes));
    } else if (depth == 24) {
      std::memcpy(out, in, size_t(pixelBytes));  // blue, green, red, as the standard type stores it
    } else {
      for (int64_t x = 0; x < width; ++x, in += 4, out += 4) {
        // Mirrors the loader's 32-bit case: the fourth byte goes first, then blue, green, red.
        out[0] = in[3];
        out[1] = in[0];
        out[2] = in[1];
        out[3] = in[2];
      }
    }
  }
  std::vector<uint8_t> code;
  // The rows are encoded as one block, padding included, which is how the loader decodes them.
  if (compress) code = RasRunLength::Encode(rows.data(), rows.size());
  const std::vector<uint8_t>& body = compress ? code : rows;

  std::vector<uint8_t> map;
  // 1-bit files carry no map: a set bit is black, which is how standard readers take
  // them (one of them ignores the map's order at this depth).
  if (depth == 8) {
    const ColorPalette& p = host.Palette();
    const uint32_t n = std::min<uint32_t>(p.Count, 256);
    // Written as planes, matching map type 1: with 16 entries, reds fill bytes 0 to 15, greens 16
    // to 31, blues 32 to 47. The entries' alpha is not stored.
    map.resize(size_t(n) * 3);
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t e = p.Entries[i];
      map[i] = uint8_t(e >> 16);
      map[n + i] = uint8_t(e >> 8);
      map[2 * n + i] = uint8_t(e);
    }
  }
  std::vector<uint8_t> header;
  // The eight values must follow the order in which ReadHeader takes them.
  PutU32BE(header, kMagic);
  PutU32BE(header, uint32_t(width));
  PutU32BE(header, uint32_t(height));
  PutU32BE(header, depth);
  // Standard readers refuse a plain file whose length field is 0.
  PutU32BE(header, uint32_t(body.size()));
  PutU32BE(header, compress ? kTypeEncoded : kTypeStandard);
  PutU32BE(header, map.empty() ? 0 : 1);
  PutU32BE(header, uint32_t(map.size()));
  AtomicFileWriter out(fileName);
  out.Write(header.data(), header.size());
  out.Write(map.data(), map.size());
  out.Write(body.data(), body.size());
  // Success is judged here, after the three writes; on failure the image's recorded format stays
  // unchanged.
  if (!out.Commit()) return false;
  // An image that already has a format keeps it; 0 means none was recorded.
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatRas);
  return true;
}
