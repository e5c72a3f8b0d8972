#include "formats/xwd_parser.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "base/pixel_math.h"
#include "image/utility_pixel.h"

namespace {

constexpr size_t kHeaderBytes = 100;
constexpr uint32_t kZPixmap = 2;
constexpr uint32_t kPseudoColor = 3, kTrueColor = 4;

using Header = XwdParser::Header;

Header ReadHeader(const uint8_t* d) {
  Header h;
  ByteCursor c(d, kHeaderBytes);
  for (uint32_t& f : h) f = c.U32BE();
  return h;
}

bool Valid(const Header& h) {
  // Dumps carry the window name behind the 100 fixed bytes, so any larger header is fine.
  return h[XwdParser::FileVersion] == 7 && h[XwdParser::HeaderSize] >= kHeaderBytes &&
         h[XwdParser::Width] > 0 && h[XwdParser::Width] <= 0x7FFFFFFF && h[XwdParser::Height] > 0 &&
         h[XwdParser::Height] <= 0x7FFFFFFF;
}

struct MapEntry {
  uint32_t Pixel;
  uint8_t Red, Green, Blue;
};

// The colour-map entry layouts writers have used: entry size and where pixel value and
// the three 16-bit components stand.
struct MapLayout {
  uint32_t Size, Red, Green, Blue;
};
constexpr MapLayout kLayouts[] = {{12, 4, 6, 8}, {16, 8, 10, 12}, {14, 6, 8, 10}, {32, 8, 16, 24}};

// A channel of a true-colour pixel widened to 8 bits: fields of up to 8 bits are
// scaled to 0..255, wider ones keep their top 8 bits.
class Channel {
 public:
  explicit Channel(uint32_t mask) : mask_(mask) {
    while (shift_ < 32 && !(mask & (1u << shift_))) ++shift_;
    int32_t top = 31;
    while (top >= 0 && !(mask & (1u << top))) --top;
    width_ = mask ? top - shift_ + 1 : 0;
    if (width_ > 8) {
      shift_ = top - 7;  // keep the top 8 bits
      width_ = 8;
    }
    const uint32_t maximum = width_ > 0 ? (1u << width_) - 1 : 0;
    for (uint32_t v = 0; v <= maximum && maximum > 0; ++v) table_[v] = uint8_t(RoundHalfEven(double(v) * 255.0 / maximum));
  }
  uint8_t operator()(uint32_t pixel) const {
    if (width_ == 0) return 0;
    return table_[((pixel & mask_) >> shift_) & ((1u << width_) - 1)];
  }

 private:
  uint32_t mask_;
  int32_t shift_ = 0, width_ = 0;
  uint8_t table_[256] = {};
};

bool ReadIndexedPixels(const Header& h, const std::vector<MapEntry>& map, const uint8_t* data, CImage& host) {
  const uint32_t w = h[XwdParser::Width], rows = h[XwdParser::Height];
  const bool identityGrey = h[XwdParser::ColorMapEntries] == 256 && map.size() == 256 &&
                            std::all_of(map.begin(), map.end(), [&](const MapEntry& e) {
                              const uint32_t i = uint32_t(&e - map.data());
                              return e.Pixel == i && e.Red == i && e.Green == i && e.Blue == i;
                            });
  if (!host.CreateNewImage(int32_t(w), int32_t(rows), 8, 0)) return false;
  if (!identityGrey && !map.empty()) {
    uint32_t colours[256] = {};
    uint32_t count = uint32_t(std::min<size_t>(map.size(), 256));
    for (const MapEntry& e : map) {
      if (e.Pixel > 255) continue;
      colours[e.Pixel] = Utility::PackColor(255, e.Red, e.Green, e.Blue);
      count = std::max(count, e.Pixel + 1);  // a sparse map still reaches its pixels
    }
    ColorPalette p;
    p.Count = count;
    for (uint32_t i = 0; i < count; ++i) p.Entries[i] = colours[i] | 0xFF000000u;
    host.SetPalette(p);
  }
  // Without a map the default grey ramp of a new 8-bit image stays.
  const uint32_t stride = h[XwdParser::BytesPerLine];
  for (uint32_t y = 0; y < rows; ++y)
    std::memcpy(host.Pointer() + int64_t(y) * host.Stride(), data + uint64_t(stride) * y, w);
  const bool grey = identityGrey || map.empty() ||
                    (host.Palette().Count == 256 && Utility::IsGrayPalette(host.Palette()));
  host.SetPixelFormat(grey ? PixelFormat8bppGray : PixelFormat8bppIndexed);
  return true;
}

bool ReadTrueColorPixels(const Header& h, const uint8_t* data, CImage& host) {
  const uint32_t w = h[XwdParser::Width], rows = h[XwdParser::Height];
  const uint32_t bytes = h[XwdParser::BitsPerPixel] / 8;
  const bool msbFirst = h[XwdParser::ByteOrder] != 0;
  const bool noMasks = (h[XwdParser::RedMask] | h[XwdParser::GreenMask] | h[XwdParser::BlueMask]) == 0;
  const uint32_t r = h[XwdParser::RedMask] ? h[XwdParser::RedMask] : 0xFF0000;
  const uint32_t g = h[XwdParser::GreenMask] ? h[XwdParser::GreenMask] : 0xFF00;
  const uint32_t b = h[XwdParser::BlueMask] ? h[XwdParser::BlueMask] : 0xFF;
  // A 16-bit file without masks is taken as 5, 6 and 5 bits.
  const Channel red(noMasks && bytes == 2 ? 0xF800 : r), green(noMasks && bytes == 2 ? 0x07E0 : g),
      blue(noMasks && bytes == 2 ? 0x001F : b);
  if (!host.CreateNewImage(int32_t(w), int32_t(rows), 24, 0)) return false;
  const uint32_t stride = h[XwdParser::BytesPerLine];
  for (uint32_t y = 0; y < rows; ++y) {
    const uint8_t* in = data + uint64_t(stride) * y;
    uint8_t* out = host.Pointer() + int64_t(y) * host.Stride();
    for (uint32_t x = 0; x < w; ++x, in += bytes, out += 3) {
      uint32_t v = 0;
      for (uint32_t k = 0; k < bytes; ++k) v |= uint32_t(in[k]) << (8 * (msbFirst ? bytes - 1 - k : k));
      out[0] = blue(v);
      out[1] = green(v);
      out[2] = red(v);
    }
  }
  return true;
}

void PutU32BE(std::vector<uint8_t>& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

}  // namespace

bool XwdParser::IsXwd(const std::string& fileName) { return HeadMatches(fileName, &IsXwd); }

bool XwdParser::IsXwd(const FileHead& head) {
  return head.FirstSize() >= kHeaderBytes && Valid(ReadHeader(head.First()));
}

bool XwdParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsXwd(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file) || file.Size < kHeaderBytes) return false;
  const Header h = ReadHeader(file.Begin());
  if (!Valid(h) || h[HeaderSize] > file.Size) return false;
  if (h[PixmapFormat] != kZPixmap) return false;  // only Z-format images are decoded

  const uint32_t depth = h[PixmapDepth], bpp = h[BitsPerPixel];
  const bool indexed = depth >= 1 && depth <= 8 && bpp == 8;
  const bool trueColour = depth >= 1 && depth <= 24 && (bpp == 16 || bpp == 24 || bpp == 32);
  if (!indexed && !trueColour) return false;  // no other kind is decoded

  // The map: number-of-colours entries (at most the table's size), of the first layout
  // whose pixel values fit the depth.
  ByteCursor c(file.Begin(), file.Size);
  const int32_t tableSize = int32_t(h[ColorMapEntries]);
  const uint64_t count = tableSize > 0 ? std::min<uint64_t>(h[NumberOfColors], uint64_t(tableSize)) : 0;
  std::vector<MapEntry> map;
  uint64_t dataOffset = h[HeaderSize];
  bool mapOk = count == 0;
  for (const MapLayout& layout : kLayouts) {
    if (mapOk) break;
    const uint8_t* m = c.At(h[HeaderSize], count * layout.Size);
    if (!m) continue;
    map.clear();
    bool fits = true;
    for (uint64_t i = 0; i < count && fits; ++i, m += layout.Size) {
      const uint32_t pixel = ByteCursor(m, 4).U32BE();
      if (indexed && pixel > 255) fits = false;
      // Components are 16-bit, most significant byte first; their high byte is the colour.
      map.push_back({pixel, m[layout.Red], m[layout.Green], m[layout.Blue]});
    }
    if (fits) {
      mapOk = true;
      dataOffset = h[HeaderSize] + count * layout.Size;
    }
  }
  if (!mapOk) {
    if (indexed) return false;  // pixels without their colours
    map.clear();
    dataOffset = h[HeaderSize] + count * 12;  // true colour needs no map, only its end
  }

  // Every row must be long enough for its pixels and lie in the file (the last one
  // may lack its padding).
  const uint64_t pixelBytes = uint64_t(h[Width]) * (bpp / 8);
  const uint64_t stride = h[BytesPerLine];
  if (stride < pixelBytes) return false;
  if (!c.Contains(dataOffset, stride * (uint64_t(h[Height]) - 1) + pixelBytes)) return false;
  const uint8_t* data = file.Begin() + dataOffset;
  if (!(indexed ? ReadIndexedPixels(h, map, data, host) : ReadTrueColorPixels(h, data, host))) return false;
  Finish(host, fileName, ImageFormatXwd);
  return true;
}

bool XwdParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  const int32_t format = host.PixelFormat();
  if (!host.Pointer()) return false;
  if (format != PixelFormat24bppRGB && format != PixelFormat8bppGray && format != PixelFormat8bppIndexed) return false;
  const bool colour = format == PixelFormat24bppRGB;
  const uint32_t w = uint32_t(host.Width()), rows = uint32_t(host.Height());
  const uint32_t pixelBytes = colour ? w * 3 : w;
  const uint32_t stride = (pixelBytes + 3) & ~3u;
  const uint32_t entries = colour ? 0 : format == PixelFormat8bppGray ? 256 : std::min<uint32_t>(host.Palette().Count, 256);

  Header h{};
  h[HeaderSize] = kHeaderBytes;
  h[FileVersion] = 7;
  h[PixmapFormat] = kZPixmap;
  h[PixmapDepth] = colour ? 24 : 8;
  h[Width] = w;
  h[Height] = rows;
  // Most significant byte first: one standard reader misplaces the bytes of 24-bit
  // pixels stored the other way round.
  h[ByteOrder] = 1;
  h[BitmapUnit] = 32;
  h[BitmapBitOrder] = 1;
  h[BitmapPad] = 32;
  h[BitsPerPixel] = colour ? 24 : 8;
  h[BytesPerLine] = stride;
  // True colour: a direct-colour class would tell readers to look the fields up in a
  // map. Grey goes out as a colour-mapped class with a grey map, since some readers take
  // the grey classes for 1-bit dumps only; this reader knows grey by its map.
  h[VisualClass] = colour ? kTrueColor : kPseudoColor;
  if (colour) {
    h[RedMask] = 0xFF0000;
    h[GreenMask] = 0xFF00;
    h[BlueMask] = 0xFF;
  }
  h[BitsPerRgb] = 8;
  h[ColorMapEntries] = entries;
  h[NumberOfColors] = entries;
  h[WindowWidth] = w;
  h[WindowHeight] = rows;
  h[WindowX] = 64;
  h[WindowY] = 64;

  std::vector<uint8_t> head;
  for (uint32_t f : h) PutU32BE(head, f);
  for (uint32_t i = 0; i < entries; ++i) {
    const uint32_t e = format == PixelFormat8bppGray ? Utility::PackColor(255, uint8_t(i), uint8_t(i), uint8_t(i))
                                                      : host.Palette().Entries[i];
    PutU32BE(head, i);
    for (uint8_t v : {uint8_t(e >> 16), uint8_t(e >> 8), uint8_t(e)}) head.insert(head.end(), {v, v});
    head.insert(head.end(), {7, 0});
  }
  AtomicFileWriter out(fileName);
  out.Write(head.data(), head.size());
  std::vector<uint8_t> row(stride, 0);
  for (uint32_t y = 0; y < rows; ++y) {
    const uint8_t* in = host.Pointer() + int64_t(y) * host.Stride();
    if (colour) {
      for (uint32_t x = 0; x < w; ++x) {
        row[3 * x] = in[3 * x + 2];
        row[3 * x + 1] = in[3 * x + 1];
        row[3 * x + 2] = in[3 * x];
      }
    } else {
      std::memcpy(row.data(), in, pixelBytes);
    }
    out.Write(row.data(), stride);
  }
  if (!out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatXwd);
  return true;
}
