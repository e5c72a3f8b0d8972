/*
 * Reads and writes run-length encoded PCX images. Loading validates the header, expands the whole
 * stream into one buffer of plane lines, then copies or interleaves these into the image and
 * attaches a palette where the depth calls for one. Saving goes the other way a row at a time:
 * header, encoded plane lines, trailer, with the file committed at the end. The encoder's rule for
 * which bytes need a count must match the decoder's, or saved files would not read back.
 */
#include "formats/pcx_parser.h"

#include <algorithm>
#include <cstring>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "base/pixel_math.h"
#include "image/utility_pixel.h"

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kTrailerSize = 769;  // the mark 12 and 256 red, green, blue entries

bool KnownVersion(uint8_t v) { return v == 0 || v == 2 || v == 3 || v == 4 || v == 5; }

bool HeadIsPcx(const uint8_t* d) { return d[0] == 10 && d[2] == 1 && KnownVersion(d[1]); }

void PutU16(uint8_t* p, int32_t v) {
  p[0] = uint8_t(v & 0xFF);
  p[1] = uint8_t((v >> 8) & 0xFF);
}

ColorPalette PaletteFromTriples(const uint8_t* p, uint32_t n) {
  ColorPalette pal;
  pal.Flags = 2;
  pal.Count = n;
  for (uint32_t i = 0; i < n; ++i) pal.Entries[i] = Utility::PackColor(255, p[3 * i], p[3 * i + 1], p[3 * i + 2]);
  return pal;
}

// Writes at most `most` triples, so out needs 3 * most bytes. A shorter palette leaves the rest of
// out as it was, which is zero in both callers' buffers.
void PaletteToTriples(const ColorPalette& pal, uint32_t most, uint8_t* out) {
  const uint32_t n = std::min<uint32_t>(pal.Count, most);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t c = pal.Entries[i];  // A, R, G, B from the top byte down
    out[3 * i] = uint8_t(c >> 16);
    out[3 * i + 1] = uint8_t(c >> 8);
    out[3 * i + 2] = uint8_t(c);
  }
}

}  // namespace

// Rounds up to whole bytes, then to an even count: 17 pixels of 1 bit use 3 bytes and get 4. The
// 64-bit product keeps a large width from overflowing.
int32_t PcxParser::BytesPerLine(int32_t width, int32_t bits) {
  const int64_t used = (int64_t(width) * bits + 7) / 8;
  return int32_t((used + 1) / 2 * 2);
}

size_t PcxParser::DecodeStream(const uint8_t* data, size_t size, uint8_t* dst, size_t outSize) {
  size_t at = 0, n = 0;
  while (n < outSize && at < size) {
    const uint8_t b = data[at++];
    // 0xC0 itself is taken as a literal, since as a count it would mean a run of zero. Above it
    // the low six bits are the count: 0xC5 0x07 gives five bytes of 7.
    if (b > 0xC0) {
      // A count with no value after it ends the decoding.
      if (at >= size) break;
      const uint8_t v = data[at++];
      const size_t run = std::min<size_t>(b - 0xC0, outSize - n);
      std::memset(dst + n, v, run);
      n += run;
    } else {
      dst[n++] = b;
    }
  }
  return n;
}

void PcxParser::EncodeLine(const uint8_t* line, size_t n, std::vector<uint8_t>& out) {
  if (n == 0) return;
  auto putRun = [&](uint8_t b, int count) {
    // A lone 0xC8 would be read back as a count, so it goes out as a run of one, 0xC1 0xC8.
    if (count > 1 || b >= 0xC0) out.push_back(uint8_t(0xC0 + count));
    out.push_back(b);
  };
  uint8_t current = line[0];
  int count = 1;
  for (size_t i = 1; i < n; ++i) {
    // The count shares its byte with the 0xC0 mark, so 63 (0xFF) is the longest run; 100 equal
    // bytes become runs of 63 and 37.
    if (line[i] == current && count < 63) {
      ++count;
    } else {
      putRun(current, count);
      current = line[i];
      count = 1;
    }
  }
  putRun(current, count);
}

bool PcxParser::IsPcx(const std::string& fileName) { return HeadMatches(fileName, &IsPcx); }

bool PcxParser::IsPcx(const FileHead& head) { return head.FirstSize() >= kHeaderSize && HeadIsPcx(head.First()); }

bool PcxParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsPcx(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file) || file.Size < kHeaderSize || !HeadIsPcx(file.Begin())) return false;
  ByteCursor c(file.Begin(), file.Size);
  c.Seek(3);
  const int32_t bits = c.U8();
  const int32_t xMin = c.I16(), yMin = c.I16(), xMax = c.I16(), yMax = c.I16();
  const int32_t dpi = c.I16();
  c.Seek(65);
  const int32_t planes = c.U8();
  const int32_t bytesPerLine = c.I16();
  const int32_t paletteInfo = c.U16();
  // The corners are inclusive: 0 to 319 is 320 pixels. Reversed corners give zero or less and are
  // refused.
  const int32_t width = xMax - xMin + 1;
  const int32_t height = yMax - yMin + 1;
  if (width <= 0 || height <= 0) return false;

  int32_t imageBits = 0;
  if (bits == 8 && planes == 3) imageBits = 24;
  else if (planes == 1 && (bits == 1 || bits == 4 || bits == 8)) imageBits = bits;
  else return false;
  // Each plane line must hold the pixels of the row, or rows would be read from the next.
  const int64_t lineNeeds = (int64_t(width) * bits + 7) / 8;
  if (bytesPerLine < lineNeeds) return false;
  const bool eightBit = imageBits == 8;
  // The mark stands 769 bytes from the end, with the 768 palette bytes after it. It is required
  // even when paletteInfo means that the palette is not used.
  if (eightBit && (file.Size < kHeaderSize + kTrailerSize || file.Begin()[file.Size - kTrailerSize] != 12))
    return false;

  const uint64_t lineStride = uint64_t(bytesPerLine) * uint64_t(planes);
  const uint64_t decoded = lineStride * uint64_t(height);
  // The palette after the data of 8-bit files is no part of the stream.
  const uint64_t streamBytes = file.Size - kHeaderSize - (eightBit ? kTrailerSize : 0);
  // The stream decodes to whole plane lines of bytesPerLine bytes.
  if (!FormatSizePlausible(ImageFormatPcx, bytesPerLine, height, 8 * int64_t(planes), streamBytes)) return false;
  std::vector<uint8_t> buffer;
  // The zero fill matters when the stream ends early: such a file still loads, with zeros for the
  // bytes that were never decoded.
  buffer.assign(size_t(decoded), 0);
  DecodeStream(file.Begin() + kHeaderSize, size_t(streamBytes), buffer.data(), buffer.size());

  if (!host.CreateNewImage(width, height, imageBits, 0)) return false;
  uint8_t* bitsPtr = host.Pointer();
  const int64_t stride = host.Stride();
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* line = buffer.data() + uint64_t(r) * lineStride;
    uint8_t* row = bitsPtr + r * stride;
    if (imageBits == 24) {
      const uint8_t* red = line;
      const uint8_t* green = line + bytesPerLine;
      const uint8_t* blue = line + 2 * int64_t(bytesPerLine);
      for (int32_t x = 0; x < width; ++x) {
        row[3 * x] = blue[x];
        row[3 * x + 1] = green[x];
        row[3 * x + 2] = red[x];
      }
    } else {
      std::memcpy(row, line, size_t(std::min<int64_t>(lineNeeds, stride)));
    }
  }
  if (imageBits == 4) {
    host.SetPalette(PaletteFromTriples(file.Begin() + 16, 16));
  } else if (eightBit && (paletteInfo == 0 || paletteInfo == 1)) {
    // Size - 768 is the first byte after the mark. Another paletteInfo leaves the image as
    // created, which is how a grey image, saved with 2, comes back without a palette.
    host.SetPalette(PaletteFromTriples(file.Begin() + file.Size - (kTrailerSize - 1), 256));
    host.SetPixelFormat(PixelFormat8bppIndexed);
  }
  // Several writers leave the resolution 0; print sizes and other writers need a real one.
  Finish(host, fileName, ImageFormatPcx, dpi > 0 ? float(dpi) : 72.0f);
  return true;
}

bool PcxParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  int32_t bits = 8, planes = 1, paletteInfo = 1;
  switch (host.PixelFormat()) {
    case PixelFormat1bppIndexed: bits = 1; break;
    case PixelFormat4bppIndexed: bits = 4; break;
    case PixelFormat8bppIndexed: break;
    case PixelFormat8bppGray: paletteInfo = 2; break;
    case PixelFormat24bppRGB: planes = 3; break;
    default: return false;
  }
  const int32_t width = host.Width(), height = host.Height();
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768 || !host.Pointer()) return false;
  const int32_t bytesPerLine = BytesPerLine(width, bits);
  const int32_t dpi = RoundHalfEven(double(host.Resolution()));

  uint8_t header[kHeaderSize] = {};
  header[0] = 10;
  header[1] = 5;
  header[2] = 1;
  header[3] = uint8_t(bits);
  // The minimum corners stay zero, so the maximum corners are the size less one.
  PutU16(header + 8, width - 1);
  PutU16(header + 10, height - 1);
  PutU16(header + 12, dpi);
  PutU16(header + 14, dpi);
  if (bits == 4) PaletteToTriples(host.Palette(), 16, header + 16);
  header[65] = uint8_t(planes);
  PutU16(header + 66, bytesPerLine);
  PutU16(header + 68, paletteInfo);

  AtomicFileWriter out(fileName);
  out.Write(header, sizeof header);
  const int64_t stride = host.Stride();
  const int64_t rowUsed = planes == 3 ? int64_t(width) * 3 : (int64_t(width) * bits + 7) / 8;
  std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine));
  std::vector<uint8_t> encoded;
  for (int32_t r = 0; r < height && out.Ok(); ++r) {
    const uint8_t* row = host.Pointer() + r * stride;
    encoded.clear();
    for (int32_t p = 0; p < planes; ++p) {
      std::fill(line.begin(), line.end(), 0);
      if (planes == 3) {
        const int channel = 2 - p;  // rows hold blue, green, red; planes go red, green, blue
        for (int32_t x = 0; x < width; ++x) line[size_t(x)] = row[3 * x + channel];
      } else {
        std::memcpy(line.data(), row, size_t(std::min<int64_t>(rowUsed, bytesPerLine)));
      }
      // Each plane line is encoded on its own, so no run crosses into the next plane or row,
      // though the decoder would accept one that did.
      EncodeLine(line.data(), line.size(), encoded);
    }
    out.Write(encoded.data(), encoded.size());
  }
  uint8_t trailer[kTrailerSize] = {};
  if (planes == 1) {
    trailer[0] = 12;
    PaletteToTriples(host.Palette(), 256, trailer + 1);
  }
  out.Write(trailer, sizeof trailer);
  if (!out.Commit()) return false;
  // An image that already has a format recorded keeps it, and nothing is recorded unless the
  // commit succeeded.
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatPcx);
  return true;
}
