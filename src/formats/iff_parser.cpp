/*
 * Reads and writes interleaved bit-plane pictures in IFF FORM/ILBM files. A load walks the chunks
 * once: BMHD sizes the image, CMAP is held aside, BODY is decoded into a flat buffer and regrouped
 * from planes into pixels, and palette and pixel format are set after the walk. A save runs the
 * other way and builds the whole body in memory first, because the FORM length precedes it in the
 * file. BODY depends on BMHD, so a body met before the header is passed over.
 */
#include "formats/iff_parser.h"

#include <algorithm>
#include <cstring>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"

namespace {

constexpr char kAnnotation[] = "Written by Dravn Tessaline 2.3    ";
constexpr size_t kAnnotationLength = sizeof kAnnotation - 1;
// The save writes no pad byte after the annotation and counts none in the FORM length, so this
// text must keep an even length.
static_assert(kAnnotationLength == 34);

bool IdIs(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Plane rows are padded to whole 16-bit words: width 20 gives (20 + 15) / 16 * 2 = 4 bytes. The
// 64-bit result keeps later products with planes and height from overflowing.
int64_t PlaneRowBytes(int32_t width) { return (int64_t(width) + 15) / 16 * 2; }

// IFF numbers are stored high byte first, whatever the byte order of the machine.
void PutBE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// Keeps the low 16 bits only; the save limits both dimensions to 32767 before calling this.
void PutBE16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

// Header of an ILBM's bitmap, as far as this reader uses it.
struct BitmapHeader {
  int32_t Width = 0, Height = 0, Planes = 0, Compression = 0;
};

// Spreads the body rows' planes into the image: plane k of a pixel is bit k of its value.
void UnpackPlanes(const uint8_t* body, int64_t rowBytes, const BitmapHeader& h, CImage& img) {
  const int64_t planeRow = PlaneRowBytes(h.Width);
  const int64_t stride = img.Stride();
  for (int32_t y = 0; y < h.Height; ++y) {
    const uint8_t* src = body + rowBytes * y;
    uint8_t* row = img.Pointer() + stride * y;
    if (h.Planes == 1) {
      // A single plane already has the layout of a 1-bit row, leftmost pixel in the top bit. The
      // smaller length keeps the copy inside the image row.
      std::memcpy(row, src, size_t(std::min<int64_t>((h.Width + 7) / 8, stride)));
      continue;
    }
    for (int32_t x = 0; x < h.Width; ++x) {
      const int64_t byte = x >> 3;
      const int bit = 7 - (x & 7);
      uint32_t v = 0;
      // The planes of a line lie one after another, planeRow bytes apart. A pixel set in planes 0
      // and 2 only gets the value 1 + 4 = 5.
      for (int k = 0; k < h.Planes; ++k) v |= uint32_t((src[k * planeRow + byte] >> bit) & 1) << k;
      if (h.Planes == 24) {
        row[3 * x] = uint8_t(v >> 16);     // blue: planes 16-23
        row[3 * x + 1] = uint8_t(v >> 8);  // green: planes 8-15
        row[3 * x + 2] = uint8_t(v);       // red: planes 0-7
      } else {
        // Two to eight planes all take one byte per pixel, matching the 8-bit image the load
        // creates for them.
        row[x] = uint8_t(v);
      }
    }
  }
}

// Compares the colour bytes only and ignores alpha; a shorter palette is not a ramp even if its
// entries are grey.
bool IsGreyRamp(const ColorPalette& pal) {
  if (pal.Count != 256) return false;
  for (uint32_t i = 0; i < 256; ++i)
    if ((pal.Entries[i] & 0xFFFFFF) != (i << 16 | i << 8 | i)) return false;
  return true;
}

// The palette index (or, for 24/32 bits, the packed red-low colour) of pixel x.
uint32_t PixelValue(const uint8_t* row, int32_t x, int32_t bits) {
  switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    // The even pixel sits in the high half: a byte of 0x5A gives 5 for x = 0 and 10 for x = 1.
    case 4: return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
    case 8: return row[x];
    default: {
      const uint8_t* p = row + x * (bits / 8);
      return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;  // red in planes 0-7
    }
  }
}

}  // namespace

size_t IffParser::DecodeByteRun1(const uint8_t* data, size_t size, uint8_t* dst, size_t outSize) {
  size_t at = 0, n = 0;
  // Each packet needs a byte after its control byte, so a lone last byte ends the decoding.
  while (n < outSize && at + 1 < size) {
    const uint8_t c = data[at++];
    if (c < 128) {
      const size_t count = std::min<size_t>({size_t(c) + 1, outSize - n, size - at});
      std::memcpy(dst + n, data + at, count);
      n += count;
      // Moves by the full packet length even when the copy was cut; running past the input then
      // ends the loop.
      at += size_t(c) + 1;
    } else if (c > 128) {
      // Control 254 means 257 - 254 = 3 copies of the next byte.
      const size_t count = std::min<size_t>(257 - size_t(c), outSize - n);
      std::memset(dst + n, data[at++], count);
      n += count;
    }
    // 128 is no packet.
  }
  return n;
}

void IffParser::EncodeByteRun1(const uint8_t* data, size_t n, std::vector<uint8_t>& out) {
  auto literals = [&](size_t from, size_t to) {
    while (from < to) {
      const size_t count = std::min<size_t>(127, to - from);
      out.push_back(uint8_t(count - 1));
      out.insert(out.end(), data + from, data + from + count);
      from += count;
    }
  };
  // Each round writes the literals before the next run of three, then the run. The bytes 1 2 7 7 7
  // stop the search at index 2 and give 1 1 2 (two literals) and 254 7 (three sevens).
  size_t pos = 0;
  while (pos < n) {
    size_t start = pos;
    while (start + 2 < n && !(data[start] == data[start + 1] && data[start] == data[start + 2])) ++start;
    if (start + 2 >= n) {
      // No run of three left: literals, the last two as a run of two when equal.
      if (n - pos >= 2 && data[n - 2] == data[n - 1]) {
        literals(pos, n - 2);
        // 255 is 257 - 2, a run of two.
        out.push_back(uint8_t(255));
        out.push_back(data[n - 1]);
      } else {
        literals(pos, n);
      }
      return;
    }
    literals(pos, start);
    size_t end = start;
    while (end < n && data[end] == data[start]) ++end;
    size_t left = end - start;
    while (left > 0) {
      const size_t count = std::min<size_t>(127, left);
      // A run of 128 splits into 127 and 1. The single byte left goes out as a one-byte literal,
      // since 257 - 1 would not fit the control byte.
      out.push_back(count == 1 ? 0 : uint8_t(257 - count));
      out.push_back(data[start]);
      left -= count;
    }
    pos = end;
  }
}

bool IffParser::IsIff(const std::string& fileName) { return HeadMatches(fileName, &IsIff); }

bool IffParser::IsIff(const FileHead& head) {
  return head.FirstSize() >= 12 && IdIs(head.First(), "FORM") && IdIs(head.First() + 8, "ILBM");
}

bool IffParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsIff(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file) || file.Size < 12) return false;
  ByteCursor c(file.Begin(), file.Size);
  // Steps over the FORM id, its length and the ILBM type to the first chunk; the FORM length
  // itself is not used.
  c.Seek(12);
  BitmapHeader h;
  bool haveHeader = false, haveMap = false, haveBody = false, compressed = false;
  ColorPalette palette;
  palette.Count = 0;
  while (c.Has(8)) {
    const uint8_t* id = c.Take(4);
    const uint32_t length = c.U32BE();
    // A length with the top bit set ends the walk, but what was read so far still counts.
    if (length & 0x80000000u) break;
    const size_t dataAt = c.Position();
    // In a truncated file the chunk's data is cut at the end of the file.
    const uint64_t available = std::min<uint64_t>(length, c.Remaining());
    const uint8_t* data = file.Begin() + dataAt;
    if (IdIs(id, "BMHD") && !haveHeader) {
      // Only the first header counts: a later one must not remake the picture.
      if (!c.Has(20)) return false;
      // The sizes are read as signed, so 0x8000 and above turn negative and are refused below.
      h.Width = int16_t((data[0] << 8) | data[1]);
      h.Height = int16_t((data[2] << 8) | data[3]);
      h.Planes = data[8];
      h.Compression = data[10];
      if (h.Width <= 0 || h.Height <= 0) return false;
      if (h.Planes > 8 && h.Planes != 24) return false;
      // The body holds a row of every plane for each line.
      if (!FormatSizePlausible(ImageFormatIff, PlaneRowBytes(h.Width), h.Height, 8 * int64_t(std::max(h.Planes, 1)),
                               file.Size))
        return false;
      // Zero planes also gives an 8-bit image, which the check after the walk accepts without a
      // body.
      const int32_t bits = h.Planes == 1 ? 1 : h.Planes == 24 ? 24 : 8;
      if (!host.CreateNewImage(h.Width, h.Height, bits, 0)) return false;
      haveHeader = true;
    } else if (IdIs(id, "CMAP")) {
      const uint32_t n = uint32_t(available / 3);
      // Entries past 256 and an incomplete last triple are dropped.
      palette.Count = std::min<uint32_t>(n, 256);
      for (uint32_t i = 0; i < palette.Count; ++i)
        palette.Entries[i] = Utility::PackColor(255, data[3 * i], data[3 * i + 1], data[3 * i + 2]);
      haveMap = true;
    } else if (IdIs(id, "BODY") && haveHeader && h.Compression <= 1 && h.Planes > 0) {
      const int64_t rowBytes = int64_t(h.Planes) * PlaneRowBytes(h.Width);
      // Zero-filled, so pixels that a short body does not reach have the value 0.
      std::vector<uint8_t> body(size_t(rowBytes * h.Height), 0);
      // The body is decoded as one stream, so packets that cross plane rows are accepted here,
      // though the save never writes them.
      if (h.Compression == 1) DecodeByteRun1(data, size_t(available), body.data(), body.size());
      else std::memcpy(body.data(), data, size_t(std::min<uint64_t>(available, body.size())));
      compressed = h.Compression == 1;
      UnpackPlanes(body.data(), rowBytes, h, host);
      haveBody = true;
    }
    // Chunks of odd length are followed by a pad byte.
    if (!c.Skip(std::min<uint64_t>(uint64_t(length) + (length & 1), c.Remaining()))) break;
  }
  // A picture whose pixels were never read (no body, or one this reader cannot decode)
  // is not shown as a blank success.
  if (!haveHeader || (!haveBody && h.Planes > 0)) return false;
  host.SetRleCompress(compressed);
  // Without a colour map the new image's own palette (black and white, or the grey
  // ramp) stays.
  if (haveMap && h.Planes != 24) host.SetPalette(palette);
  int32_t format = PixelFormat24bppRGB;
  if (h.Planes == 1) format = PixelFormat1bppIndexed;
  else if (h.Planes != 24) format = IsGreyRamp(host.Palette()) ? PixelFormat8bppGray : PixelFormat8bppIndexed;
  host.SetPixelFormat(format);
  Finish(host, fileName, ImageFormatIff);
  return true;
}

bool IffParser::SavePictureToFile(const std::string& fileName, CImage& host, bool compress) {
  const int32_t bits = Utility::GetPixelFormatBits(host.PixelFormat());
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  const int32_t width = host.Width(), height = host.Height();
  // The load reads sizes as signed 16-bit numbers, so anything above 32767 would not come back.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || !host.Pointer()) return false;
  const int32_t planes = bits == 32 ? 24 : bits;
  const bool paletted = bits <= 8;

  AtomicFileWriter out(fileName);
  uint64_t written = 0;
  auto put = [&](const void* p, size_t n) {
    out.Write(p, n);
    written += n;
  };
  auto chunkHead = [&](const char* id, uint32_t length) {
    uint8_t head[8];
    std::memcpy(head, id, 4);
    PutBE32(head + 4, length);
    put(head, 8);
  };
  // A chunk's own length leaves out its pad byte, while the FORM length includes it.
  auto pad = [&](uint64_t length) {
    if (length & 1) put("", 1);
  };

  // The FORM length goes in first: the body is built before anything is written.
  const int64_t planeRow = PlaneRowBytes(width);
  const int64_t rowBytes = planeRow * planes;
  std::vector<uint8_t> body(size_t(rowBytes * height), 0);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = host.Pointer() + int64_t(host.Stride()) * y;
    uint8_t* dst = body.data() + rowBytes * y;
    if (bits == 1) {
      std::memcpy(dst, src, size_t((width + 7) / 8));
      continue;
    }
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t v = PixelValue(src, x, bits);
      // Pixel 0 of each byte maps to the top bit, 0x80, and pixel 7 to 0x01.
      const uint8_t mask = uint8_t(0x80 >> (x & 7));
      for (int k = 0; k < planes; ++k)
        if ((v >> k) & 1) dst[k * planeRow + (x >> 3)] |= mask;
    }
  }
  std::vector<uint8_t> encoded;
  if (compress) {
    // Each plane row is a block of its own, as readers of the format expect.
    for (size_t at = 0; at < body.size(); at += size_t(planeRow))
      EncodeByteRun1(body.data() + at, size_t(planeRow), encoded);
  }
  const std::vector<uint8_t>& bodyData = compress ? encoded : body;

  const ColorPalette& pal = host.Palette();
  // The map never holds more colours than the depth can address, 16 for a 4-bit image.
  const uint32_t mapEntries = paletted ? std::min<uint32_t>(pal.Count, 1u << bits) : 0;
  const uint64_t mapLength = uint64_t(mapEntries) * 3;
  // Counts all that follows the length field. A plain 16 x 1 image of 8 bits with 256 colours
  // gives 4 + 42 + 28 + 776 + 8 + 16 = 874, and a file of 882 bytes.
  const uint64_t formLength = 4 + 8 + kAnnotationLength + 8 + 20 + (mapEntries ? 8 + mapLength + (mapLength & 1) : 0) + 8 +
                              bodyData.size() + (bodyData.size() & 1);
  if (formLength > 0xFFFFFFFFu) return false;

  chunkHead("FORM", uint32_t(formLength));
  put("ILBM", 4);
  chunkHead("ANNO", kAnnotationLength);
  put(kAnnotation, kAnnotationLength);
  chunkHead("BMHD", 20);
  uint8_t bmhd[20] = {};
  PutBE16(bmhd, uint32_t(width));
  PutBE16(bmhd + 2, uint32_t(height));
  bmhd[8] = uint8_t(planes);
  bmhd[10] = compress ? 1 : 0;
  put(bmhd, sizeof bmhd);
  if (mapEntries) {
    chunkHead("CMAP", uint32_t(mapLength));
    std::vector<uint8_t> map(static_cast<size_t>(mapLength));
    for (uint32_t i = 0; i < mapEntries; ++i) {
      const uint32_t e = pal.Entries[i];
      map[3 * i] = uint8_t(e >> 16);
      map[3 * i + 1] = uint8_t(e >> 8);
      map[3 * i + 2] = uint8_t(e);
    }
    put(map.data(), map.size());
    pad(mapLength);
  }
  chunkHead("BODY", uint32_t(bodyData.size()));
  put(bodyData.data(), bodyData.size());
  pad(bodyData.size());
  // The 8 extra bytes are the FORM id and length. If the sum above and the writes below it ever
  // disagree, the file is not committed; a chunk added to one must be added to the other.
  if (written != formLength + 8 || !out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatIff);
  return true;
}
