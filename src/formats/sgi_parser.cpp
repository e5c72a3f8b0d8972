#include "formats/sgi_parser.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/byte_spans.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "platform/dib_section.h"

namespace {

constexpr uint16_t kMagic = 474;
constexpr size_t kHeaderSize = 512;

struct Header {
  uint32_t Storage, BytesPerChannel, Dimension, Width, Height, Channels;
};

bool ReadHeader(const uint8_t* d, size_t size, Header& h) {
  ByteCursor c(d, size);
  if (c.U16BE() != kMagic) return false;
  h.Storage = c.U8();
  h.BytesPerChannel = c.U8();
  h.Dimension = c.U16BE();
  h.Width = c.U16BE();
  h.Height = c.U16BE();
  h.Channels = c.U16BE();
  return h.Storage <= 1 && (h.BytesPerChannel == 1 || h.BytesPerChannel == 2) && h.Dimension >= 1 &&
         h.Dimension <= 3 && h.Width > 0;
}

// Reads one sample of 1 or 2 bytes (most significant first) as 8 bits.
inline uint8_t Sample(const uint8_t* p, uint32_t bytes) {
  return bytes == 1 ? p[0] : uint8_t((uint32_t((p[0] << 8) | p[1]) * 255 + 32767) / 65535);
}

// Decodes one encoded row of `bytes`-wide units into row[0, width); the row's end cuts
// every packet.
void DecodeRow(const uint8_t* in, size_t size, uint32_t bytes, uint8_t* row, uint32_t width) {
  size_t i = 0;
  uint32_t o = 0;
  while (i + bytes <= size && o < width) {
    const uint32_t count = (bytes == 1 ? in[i] : in[i + 1]) & 0xFF;
    i += bytes;
    uint32_t n = count & 0x7F;
    if (count & 0x80) {
      for (; n > 0 && i + bytes <= size && o < width; --n, i += bytes) row[o++] = Sample(in + i, bytes);
    } else {
      if (i + bytes > size) break;
      const uint8_t v = Sample(in + i, bytes);
      i += bytes;
      for (; n > 0 && o < width; --n) row[o++] = v;
    }
  }
}

// Pictures this small load however their rows share their runs.
constexpr uint64_t kSharedRowsFreePixels = uint64_t(1) << 22;

// Samples that the encoded rows can stand for, found without decoding them. A run
// packet of two units gives at most 127 samples, so the distinct bytes the rows point
// at are counted once, however many rows share them; each row adds what its 8-byte
// table entry could have held as runs of its own (four packets), and no row gives more
// than its width.
uint64_t EncodedCoverage(const uint8_t* tables, uint64_t entries, uint64_t fileSize, uint32_t width,
                         uint32_t unitBytes) {
  ByteSpans spans;
  spans.reserve(size_t(entries));
  for (uint64_t e = 0; e < entries; ++e) {
    const uint64_t start = ByteCursor(tables + 4 * e, 4).U32BE();
    const uint64_t length = ByteCursor(tables + 4 * (entries + e), 4).U32BE();
    if (start < fileSize) spans.emplace_back(start, std::min(start + length, fileSize));
  }
  const uint64_t distinct = DistinctBytes(spans);
  constexpr uint64_t kSamplesPerPacket = 127;
  const uint64_t fromBytes = distinct / (2 * unitBytes) * kSamplesPerPacket + entries * 4 * kSamplesPerPacket;
  return std::min(fromBytes, entries * width);
}

// True when the encoded rows stand for at least half of the picture's samples (rows
// whose bytes are missing load empty), or the picture is small: a few kilobytes of rows
// that all point at one run never claim a picture of gigabytes.
bool EncodedRowsPlausible(const uint8_t* tables, uint64_t entries, uint64_t fileSize, uint32_t width, uint32_t rows,
                          uint32_t unitBytes) {
  if (uint64_t(width) * rows <= kSharedRowsFreePixels) return true;
  return entries * width <= 2 * EncodedCoverage(tables, entries, fileSize, width, unitBytes);
}

void PutU16BE(std::vector<uint8_t>& b, uint32_t v) { b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)}); }
void PutU32BE(std::vector<uint8_t>& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// Where channel c of a pixel sits in memory, for images of `channels` planes made as
// 8 (grey), 24 or 32 bits. Two planes are grey and alpha.
int32_t MemoryOffset(uint32_t channels, uint32_t c, int32_t& spread) {
  spread = 0;
  if (channels == 1) return 0;
  if (channels == 2) {
    if (c == 1) return 3;
    spread = 1;  // the grey plane fills blue, green and red
    return 0;
  }
  return c == 3 ? 3 : int32_t(2 - c);
}

}  // namespace

bool SgiParser::IsSgi(const std::string& fileName) { return HeadMatches(fileName, &IsSgi); }

bool SgiParser::IsSgi(const FileHead& head) {
  Header h;
  return head.FirstSize() >= 8 && ReadHeader(head.First(), head.FirstSize(), h);
}

bool SgiParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsSgi(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file) || file.Size < kHeaderSize) return false;
  Header h;
  if (!ReadHeader(file.Begin(), file.Size, h)) return false;
  // A one-dimensional image is one row, a two-dimensional one a single channel.
  if (h.Dimension == 1) h.Height = 1;
  if (h.Dimension <= 2) h.Channels = 1;
  if (h.Height == 0 || h.Channels == 0 || h.Channels > 4) return false;
  const uint32_t w = h.Width, rows = h.Height, planes = h.Channels, bpc = h.BytesPerChannel;
  const uint64_t samples = uint64_t(w) * rows * planes;
  if (!FormatSizePlausible(ImageFormatSgi, w, rows, 8 * int64_t(planes) * bpc, file.Size)) return false;
  ByteCursor c(file.Begin(), file.Size);
  const uint8_t* tables = nullptr;
  const uint64_t entries = uint64_t(rows) * planes;
  if (h.Storage == 1) {
    tables = c.At(kHeaderSize, entries * 8);
    if (!tables || !EncodedRowsPlausible(tables, entries, file.Size, w, rows, bpc)) return false;
  } else if (!c.Contains(kHeaderSize, samples * bpc)) {
    return false;
  }
  const int32_t bits = planes == 1 ? 8 : planes == 3 ? 24 : 32;
  if (!host.CreateNewImage(int32_t(w), int32_t(rows), bits, 0)) return false;

  std::vector<uint8_t> row(w);
  const int32_t step = bits / 8;
  for (uint32_t p = 0; p < planes; ++p) {
    int32_t spread = 0;
    const int32_t offset = MemoryOffset(planes, p, spread);
    for (uint32_t r = 0; r < rows; ++r) {
      const uint64_t e = uint64_t(p) * rows + r;
      if (tables) {
        std::fill(row.begin(), row.end(), 0);
        const uint32_t start = ByteCursor(tables + 4 * e, 4).U32BE();
        const uint32_t length = ByteCursor(tables + 4 * (entries + e), 4).U32BE();
        // A row whose bytes lie outside the file stays empty; the others are cut at the end.
        if (start < file.Size)
          DecodeRow(file.Begin() + start, std::min<uint64_t>(length, file.Size - start), bpc, row.data(), w);
      } else {
        const uint8_t* in = file.Begin() + kHeaderSize + e * w * bpc;
        for (uint32_t x = 0; x < w; ++x) row[x] = Sample(in + uint64_t(x) * bpc, bpc);
      }
      // Planes hold their rows bottom-up.
      uint8_t* out = host.Pointer() + int64_t(rows - 1 - r) * host.Stride() + offset;
      for (uint32_t x = 0; x < w; ++x, out += step) {
        out[0] = row[x];
        if (spread) out[1] = out[2] = row[x];
      }
    }
  }
  host.SetRleCompress(h.Storage == 1);
  Finish(host, fileName, ImageFormatSgi);
  return true;
}

void SgiParser::EncodeRow(const uint8_t* row, size_t count, std::vector<uint8_t>& out) {
  size_t s = 0;
  while (s < count) {
    size_t t = s;
    if (count - s >= 3) {
      t = count - 2;
      for (size_t i = s; i + 2 < count; ++i)
        if (row[i] == row[i + 1] && row[i] == row[i + 2]) {
          t = i;
          break;
        }
    }
    for (size_t i = s; i < t;) {
      const size_t n = std::min<size_t>(127, t - i);
      out.push_back(uint8_t(128 + n));
      out.insert(out.end(), row + i, row + i + n);
      i += n;
    }
    if (t >= count) break;
    size_t end = t + 1;
    while (end < count && row[end] == row[t]) ++end;
    for (size_t left = end - t; left > 0;) {
      const size_t n = std::min<size_t>(126, left);
      out.push_back(uint8_t(n));
      out.push_back(row[t]);
      left -= n;
    }
    s = end;
  }
}

bool SgiParser::SavePictureToFile(const std::string& fileName, CImage& host, bool compress) {
  const int32_t format = host.PixelFormat();
  uint32_t planes = 0;
  if (format == PixelFormat8bppGray) planes = 1;
  else if (format == PixelFormat24bppRGB) planes = 3;
  else if (format == PixelFormat32bppARGB) planes = 4;
  if (!host.Pointer() || planes == 0) return false;
  const uint32_t w = uint32_t(host.Width()), rows = uint32_t(host.Height());
  if (w > 0xFFFF || rows > 0xFFFF) return false;  // the header holds 16-bit sizes

  std::vector<uint8_t> header;
  PutU16BE(header, kMagic);
  header.push_back(compress ? 1 : 0);
  header.push_back(1);
  PutU16BE(header, planes == 1 ? 2 : 3);
  PutU16BE(header, w);
  PutU16BE(header, rows);
  PutU16BE(header, planes);
  // The sample range; standard readers refuse a file whose maximum is not above its minimum.
  PutU32BE(header, 0);
  PutU32BE(header, 255);
  header.resize(kHeaderSize, 0);

  const int32_t step = int32_t(planes == 1 ? 1 : planes);
  std::vector<uint8_t> row(w), body, starts, lengths;
  uint64_t position = kHeaderSize + 8 * uint64_t(rows) * planes;
  for (uint32_t p = 0; p < planes; ++p) {
    int32_t spread = 0;
    const int32_t offset = MemoryOffset(planes, p, spread);
    for (uint32_t r = 0; r < rows; ++r) {
      const uint8_t* in = host.Pointer() + int64_t(rows - 1 - r) * host.Stride() + offset;
      for (uint32_t x = 0; x < w; ++x, in += step) row[x] = *in;
      if (!compress) {
        body.insert(body.end(), row.begin(), row.end());
        continue;
      }
      const size_t before = body.size();
      EncodeRow(row.data(), w, body);
      body.push_back(0);  // standard readers expect every row to close with a 0 count
      PutU32BE(starts, uint32_t(position + before));
      PutU32BE(lengths, uint32_t(body.size() - before));
      if (position + body.size() > 0xFFFFFFFFu) return false;
    }
  }
  AtomicFileWriter out(fileName);
  out.Write(header.data(), header.size());
  out.Write(starts.data(), starts.size());
  out.Write(lengths.data(), lengths.size());
  out.Write(body.data(), body.size());
  if (!out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatSgi);
  return true;
}
