#include "formats/bmp_parser.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/thumbnail_pattern.h"
#include "settings/app_settings.h"
#include "image/modes/bmp16_layout.h"
#include "image/cimage.h"
#include "base/pixel_math.h"
#include "base/size_plausibility.h"
#include "image/utility_pixel.h"
#include "platform/dib_section.h"

namespace {

// Pixels per metre to dots per inch and back, with the factor the editor has always used.
constexpr double kPelsPerMetrePerDpi = 39.35833333;

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitFields = 3;
constexpr size_t kFileHeaderSize = 14;

bool KnownHeaderSize(uint32_t size) {
  return size == 12 || size == 40 || size == 56 || size == 108 || size == 124;
}

DibTransfer::Rows RowsOf(const CImage& img) {
  return {img.Pointer(), img.Stride(), img.Width(), img.Height()};
}

// True when `available` bytes of uncompressed rows can stand for the picture: a file
// cut short loads with what it lacks left zero, as long as it holds at least half of its
// pixel bytes, so a few bytes never claim a large picture.
bool StoredRowsPlausible(int64_t width, int64_t rows, int64_t bits, uint64_t available) {
  return SizePlausible(width, rows, bits, available, 2);
}

// True when a run-length stream of `available` bytes can reach `rows` rows: a row end
// (two bytes) moves down one row and a delta (four bytes) at most 255, so a short stream
// cannot stand for millions of rows, however few pixels each has.
bool RunLengthRowsPlausible(int64_t rows, uint64_t available) {
  return rows >= 1 && uint64_t(rows - 1) <= available / 4 * 255 + (available % 4) / 2;
}

// Pictures this small load whatever their stream leaves out: a sparse drawing may skip
// most of its pixels with deltas and row ends.
constexpr uint64_t kRunLengthFreePixels = uint64_t(1) << 22;

// True when the stream stands for the picture's pixels: it gives at least half of them
// (a stream cut short or one that skips a part loads with the rest left 0), or the
// picture is small. A few kilobytes of deltas and row ends never claim a picture of
// gigabytes.
bool RunLengthPixelsPlausible(const uint8_t* data, uint64_t available, int bits, int32_t width, int32_t rows) {
  const uint64_t pixels = uint64_t(width) * uint64_t(rows);
  if (pixels <= kRunLengthFreePixels) return true;
  return pixels <= 2 * DibTransfer::RleCoverage(data, size_t(available), bits, width, rows);
}

// Uncompressed rows into the image, top row first when topDown, else the bottom row
// first as the format stores it.
void CopyRows(const uint8_t* data, uint64_t available, int64_t rowBytes, bool topDown, CImage& img) {
  const int32_t h = img.Height();
  const int64_t copy = std::min<int64_t>(rowBytes, img.Stride());
  for (int32_t i = 0; i < h; ++i) {
    const uint64_t offset = uint64_t(rowBytes) * uint64_t(i);
    if (offset >= available) break;
    const int64_t n = std::min<int64_t>(copy, int64_t(available - offset));
    uint8_t* row = img.Pointer() + int64_t(topDown ? i : h - 1 - i) * img.Stride();
    std::memcpy(row, data + offset, size_t(n));
  }
}

// Reads n colour-table entries of entryBytes (blue, green, red[, reserved]) as opaque.
ColorPalette ReadColorTable(const uint8_t* p, uint32_t n, int entryBytes) {
  ColorPalette pal;
  pal.Flags = 0;
  pal.Count = n;
  for (uint32_t i = 0; i < n && i < 256; ++i, p += entryBytes)
    pal.Entries[i] = Utility::PackColor(255, p[2], p[1], p[0]);
  return pal;
}

void LabelEightBit(CImage& img) {
  if (img.PixelFormat() == PixelFormat8bppGray && !Utility::IsGrayPalette(img.Palette()))
    img.SetPixelFormat(PixelFormat8bppIndexed);
}

// 32-bit files carry an alpha byte that many writers leave 0: with the setting on an
// all-zero alpha becomes opaque, with it off every pixel is opaque.
void SettleAlpha(CImage& img) {
  if (AppSettings::CheckBmp32or16Alpha) img.CheckAlpha();
  else img.FillAlpha();
}

// Alpha of 16-bit pixels with an alpha field, scaled to 0..255.
void AlphaFrom16Bit(const uint8_t* src, int64_t srcStride, bool topDown, uint32_t mask, CImage& img) {
  const int32_t s = DibTransfer::MaskToShift(mask);
  const int32_t maximum = s < 16 ? (1 << (16 - s)) - 1 : 0;
  for (int32_t m = 0; m < img.Height(); ++m) {
    const uint8_t* in = src + int64_t(m) * srcStride;
    uint8_t* out = img.Pointer() + int64_t(topDown ? m : img.Height() - 1 - m) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x) {
      const uint32_t v = ((uint32_t(in[2 * x] | (in[2 * x + 1] << 8)) & mask) >> s);
      const int32_t a = maximum > 0 ? DibTransfer::MulDiv(int32_t(v), 255, maximum) : 0;
      out[4 * x + 3] = ClampToByte(a);
    }
  }
}

}  // namespace

bool BmpParser::IsBmp(const FileHead& head) {
  if (head.FirstSize() < kFileHeaderSize + 4) return false;
  const uint8_t* d = head.First();
  return d[0] == 'B' && d[1] == 'M' && KnownHeaderSize(ByteCursor::LoadU32(d + kFileHeaderSize));
}

bool BmpParser::IsBmp(const std::string& fileName) { return HeadMatches(fileName, &IsBmp); }

bool BmpParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsBmp(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file) || file.Size < kFileHeaderSize + 4) return false;
  const uint8_t* d = file.Begin();
  if (d[0] != 'B' || d[1] != 'M') return false;  // changed since it was recognised
  const uint32_t headerSize = ByteCursor::LoadU32(d + kFileHeaderSize);
  if (headerSize == 12) return LoadOs2Bitmap(file, fileName, host);
  if (KnownHeaderSize(headerSize)) return LoadWindowsBitmap(file, fileName, host);
  return false;
}

bool BmpParser::LoadWindowsBitmap(const FileBytes& file, const std::string& fileName, CImage& host) {
  ByteCursor c(file.Begin(), file.Size);
  c.Seek(10);
  const uint32_t dataOffset = c.U32();
  const uint32_t headerSize = c.U32();
  if (!c.Has(headerSize - 4)) return false;
  const int32_t width = c.I32();
  const int32_t height = c.I32();
  c.U16();  // planes
  const uint32_t bits = c.U16();
  const uint32_t compression = c.U32();
  c.U32();  // image size
  const int32_t xPelsPerMetre = c.I32();
  c.I32();  // vertical pixels per metre
  const uint32_t coloursUsed = c.U32();
  c.U32();  // colours important
  DibTransfer::BitFieldMasks masks;
  if (headerSize >= 56) {
    masks.Red = c.U32();
    masks.Green = c.U32();
    masks.Blue = c.U32();
    masks.Alpha = c.U32();
  }
  if (!c.Ok()) return false;
  uint64_t pos = kFileHeaderSize + headerSize;
  // Where the pixels start when the data offset cannot say: behind the header and its
  // masks (a 40-byte header with bit fields is followed by 16 mask bytes) and the table.
  uint64_t following = pos;
  if (headerSize == 40 && compression == kBiBitFields) {
    // The short header keeps its colour masks right behind it: red, green and blue, and
    // the alpha mask's place, which the pixels of a file without an offset follow.
    const uint8_t* m = c.At(pos, 12);
    if (!m) return false;
    masks.Red = ByteCursor::LoadU32(m);
    masks.Green = ByteCursor::LoadU32(m + 4);
    masks.Blue = ByteCursor::LoadU32(m + 8);
    pos += 12;
    following += 16;
  }

  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  const bool topDown = height < 0;
  const int32_t rows = topDown ? -height : height;
  switch (bits) {
    case 1: if (compression != kBiRgb) return false; break;
    case 4: if (compression != kBiRgb && compression != kBiRle4) return false; break;
    case 8: if (compression != kBiRgb && compression != kBiRle8) return false; break;
    case 16:
    case 32: if (compression != kBiRgb && compression != kBiBitFields) return false; break;
    case 24: if (compression != kBiRgb && compression != kBiBitFields) return false; break;
    default: return false;  // no picture of another depth can be made
  }

  ColorPalette palette;
  if (bits <= 8) {
    const uint32_t most = 1u << bits;
    const uint32_t n = coloursUsed == 0 || coloursUsed > most ? most : coloursUsed;
    const uint8_t* table = c.At(pos, uint64_t(n) * 4);
    if (!table) return false;
    palette = ReadColorTable(table, n, 4);
    pos += uint64_t(n) * 4;
    following += uint64_t(n) * 4;
  }
  // The pixels start where the file header says when that lies behind the header, masks
  // and colour table (some writers leave a gap there); an offset of 0 or one into the
  // header says nothing, and the pixels follow them.
  pos = dataOffset >= pos && dataOffset <= file.Size ? dataOffset : following;
  if (pos > file.Size) pos = file.Size;
  const uint8_t* data = file.Begin() + pos;
  const uint64_t available = file.Size - pos;

  const int32_t imageBits = bits == 16 ? (compression == kBiBitFields && headerSize > 40 ? 32 : 24) : int32_t(bits);
  const bool runLength = compression == kBiRle4 || compression == kBiRle8;
  const int64_t rowBytes = bits == 16 ? ((2 * int64_t(width) + 3) & ~int64_t(3)) : platform::SectionStride(width, int(bits));
  if (runLength) {
    if (!FormatSizePlausible(ImageFormatBmp, width, rows, bits, available) ||
        !RunLengthRowsPlausible(rows, available) || !RunLengthPixelsPlausible(data, available, int(bits), width, rows))
      return false;
  } else if (!StoredRowsPlausible(width, rows, bits, available)) {
    return false;
  }
  if (!host.CreateNewImage(width, rows, imageBits, 0)) return false;
  // The bit-field conversions read whole rows: a file cut short lends them its rows with
  // what it lacks as zero bytes (at most about twice what it holds, by the check above).
  std::vector<uint8_t> whole;
  const uint64_t allRows = uint64_t(rowBytes) * uint64_t(rows);
  if (!runLength && bits >= 16 && available < allRows) {
    whole.assign(size_t(allRows), 0);
    std::memcpy(whole.data(), data, size_t(available));
    data = whole.data();
  }

  if (bits <= 8) {
    host.SetPalette(palette);
    if (runLength) DibTransfer::DecodeRle(data, size_t(available), int(bits), !topDown, RowsOf(host));
    else CopyRows(data, available, rowBytes, topDown, host);
  } else if (bits == 16) {
    DibTransfer::BitFieldMasks m = compression == kBiBitFields ? masks : DibTransfer::kDefault16Masks;
    if ((m.Red | m.Green | m.Blue) == 0) m = DibTransfer::kDefault16Masks;
    DibTransfer::Convert16Bit(data, rowBytes, !topDown, m, imageBits, RowsOf(host));
    if (imageBits == 32) {
      if (AppSettings::CheckBmp32or16Alpha) AlphaFrom16Bit(data, rowBytes, topDown, m.Alpha, host);
      host.CheckAlpha();
    }
  } else if (bits == 32 && compression == kBiBitFields && (masks.Red | masks.Green | masks.Blue) != 0) {
    DibTransfer::Convert32Bit(data, rowBytes, !topDown, masks, RowsOf(host));
    SettleAlpha(host);
  } else {
    CopyRows(data, available, rowBytes, topDown, host);
    if (bits == 32) SettleAlpha(host);
  }

  if (bits == 8) LabelEightBit(host);
  Finish(host, fileName, ImageFormatBmp, xPelsPerMetre != 0 ? float(xPelsPerMetre / kPelsPerMetrePerDpi) : 72.0f);
  // The raw pixel format is the file's depth, not the image's.
  host.SetRawPixelFormat(Utility::GetPixelFormatFromBits(int32_t(bits)));
  host.SetBmpFileSystem(0);
  host.SetBmpFlipRow(topDown);
  host.SetRleCompress(compression != kBiRgb);
  return true;
}

bool BmpParser::LoadOs2Bitmap(const FileBytes& file, const std::string& fileName, CImage& host) {
  ByteCursor c(file.Begin(), file.Size);
  c.Seek(10);
  const uint32_t dataOffset = c.U32();
  c.U32();  // header size, 12
  // The core header's sizes are unsigned 16-bit values.
  const int32_t width = c.U16();
  const int32_t height = c.U16();
  c.U16();  // planes
  const int32_t bits = c.U16();
  if (!c.Ok() || width == 0 || height == 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  uint64_t pos = c.Position();
  ColorPalette palette;
  if (bits <= 8) {
    const uint32_t n = 1u << bits;
    const uint8_t* table = c.At(pos, uint64_t(n) * 3);
    if (!table) return false;
    palette = ReadColorTable(table, n, 3);
    pos += uint64_t(n) * 3;
  }
  if (dataOffset >= pos && dataOffset <= file.Size) pos = dataOffset;
  if (pos > file.Size) pos = file.Size;
  const uint64_t available = file.Size - pos;
  const int64_t rowBytes = platform::SectionStride(width, bits);
  if (!StoredRowsPlausible(width, height, bits, available)) return false;
  if (!host.CreateNewImage(width, height, bits, 0)) return false;
  if (bits <= 8) host.SetPalette(palette);
  CopyRows(file.Begin() + pos, available, rowBytes, false, host);
  if (bits == 32) SettleAlpha(host);
  if (bits == 8) {
    host.SetPixelFormat(Utility::IsGrayPalette(host.Palette()) ? PixelFormat8bppGray : PixelFormat8bppIndexed);
  }
  host.SetBmpFileSystem(1);
  Finish(host, fileName, ImageFormatBmp);  // the core header has no resolution
  return true;
}

BmpParser::BitFieldHeader BmpParser::FillBitFieldHeader(int32_t format) {
  BitFieldHeader h;
  switch (format) {
    case Bmp16Layout::A1R5G5B5: h.Masks = {0x7C00, 0x03E0, 0x001F, 0x8000}; break;
    case Bmp16Layout::R5G6B5: h.Masks = {0xF800, 0x07E0, 0x001F, 0}; break;
    case Bmp16Layout::R5G5B6: h.Masks = {0xF800, 0x07C0, 0x003F, 0}; break;
    case Bmp16Layout::R6G5B5: h.Masks = {0xFC00, 0x03E0, 0x001F, 0}; break;
    case Bmp16Layout::X4R4G4B4: h.Masks = {0x0F00, 0x00F0, 0x000F, 0}; break;
    case Bmp16Layout::A4R4G4B4: h.Masks = {0x0F00, 0x00F0, 0x000F, 0xF000}; break;
    default: return h;  // X1R5G5B5 needs no masks: the short header's default
  }
  h.HeaderSize = 56;
  h.Compression = kBiBitFields;
  return h;
}

bool BmpParser::SavePictureToFile(const std::string& fileName, CImage& host, int32_t system, bool flipRow,
                                  bool rle, int32_t format) {
  const bool ok = system == 0 ? SaveWindowsBitmap(fileName, host, flipRow, rle, format)
                              : SaveOs2Bitmap(fileName, host);
  if (ok && host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatBmp);
  return ok;
}

bool BmpParser::SaveWindowsBitmap(const std::string& fileName, const CImage& host, bool flipRow, bool rle,
                                  int32_t format) {
  const int32_t b = Utility::GetPixelFormatBits(host.PixelFormat());
  if (!host.Pointer() || b == 0) return false;
  uint32_t n = 0;
  if (b <= 8) {
    n = std::min<uint32_t>(host.Palette().Count, 1u << b);
    if (n == 0) n = 1u << b;  // a table must be there; an empty palette is written as black
  }
  const BitFieldHeader layout = b == 16 ? FillBitFieldHeader(format) : BitFieldHeader{};
  // Run-length streams exist for 4- and 8-bit pixels only.
  rle = rle && (b == 4 || b == 8);
  std::vector<uint8_t> stream;
  if (rle) stream = DibTransfer::EncodeRle(RowsOf(host), b);
  if (stream.size() > 0x7FFFFFFFu) return false;

  // Run-length files keep the resolution as well; a reader takes 0 as 72 dpi.
  const int32_t pelsPerMetre = RoundHalfEven(double(host.Resolution()) * kPelsPerMetrePerDpi);
  const uint64_t dataOffset = kFileHeaderSize + layout.HeaderSize + 4 * uint64_t(n);
  const uint64_t pixelBytes = rle ? stream.size() : uint64_t(host.Stride()) * uint64_t(host.Height());
  AtomicFileWriter out(fileName);
  out.U8('B');
  out.U8('M');
  // Standard readers refuse a file whose size field disagrees with its length.
  out.U32(uint32_t(dataOffset + pixelBytes));
  out.U32(0);  // reserved
  out.U32(uint32_t(dataOffset));
  out.U32(layout.HeaderSize);
  out.I32(host.Width());
  // Run-length files are always stored bottom-up.
  out.I32(flipRow && !rle ? -host.Height() : host.Height());
  out.U16(1);
  out.U16(uint16_t(b));
  out.U32(rle ? (b == 8 ? kBiRle8 : kBiRle4) : layout.Compression);
  out.U32(uint32_t(stream.size()));
  out.I32(pelsPerMetre);
  out.I32(pelsPerMetre);
  out.U32(n);
  out.U32(0);  // colours important
  if (layout.HeaderSize == 56) {
    out.U32(layout.Masks.Red);
    out.U32(layout.Masks.Green);
    out.U32(layout.Masks.Blue);
    out.U32(layout.Masks.Alpha);
  }
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t e = i < 256 ? host.Palette().Entries[i] : 0;
    out.U8(uint8_t(e));
    out.U8(uint8_t(e >> 8));
    out.U8(uint8_t(e >> 16));
    out.U8(uint8_t(e >> 24));
  }
  const size_t stride = size_t(host.Stride());
  if (rle) {
    out.Write(stream.data(), stream.size());
  } else if (flipRow) {
    out.Write(host.Pointer(), stride * size_t(host.Height()));
  } else {
    for (int32_t y = host.Height() - 1; y >= 0; --y) out.Write(host.Pointer() + int64_t(y) * host.Stride(), stride);
  }
  return out.Commit();
}

bool BmpParser::SaveOs2Bitmap(const std::string& fileName, const CImage& host) {
  const int32_t b = Utility::GetPixelFormatBits(host.PixelFormat());
  if (!host.Pointer() || b == 0) return false;
  // The core header holds 16-bit sizes.
  if (host.Width() > 0xFFFF || host.Height() > 0xFFFF) return false;
  const uint32_t entries = b < 9 ? 1u << b : 0;
  const uint32_t p = 3 * entries;
  const uint64_t pixelBytes = uint64_t(host.Height()) * uint64_t(host.Stride());
  AtomicFileWriter out(fileName);
  out.U8('B');
  out.U8('M');
  out.U32(uint32_t(26 + p + pixelBytes));
  out.U32(0);
  out.U32(26 + p);
  out.U32(12);
  out.U16(uint16_t(host.Width()));
  out.U16(uint16_t(host.Height()));
  out.U16(1);
  out.U16(uint16_t(b));
  for (uint32_t i = 0; i < entries; ++i) {
    const uint32_t e = i < host.Palette().Count ? host.Palette().Entries[i] : 0;
    out.U8(uint8_t(e));
    out.U8(uint8_t(e >> 8));
    out.U8(uint8_t(e >> 16));
  }
  for (int32_t y = host.Height() - 1; y >= 0; --y)
    out.Write(host.Pointer() + int64_t(y) * host.Stride(), size_t(host.Stride()));
  return out.Commit();
}

bool BmpParser::GetImageThumbAndInfo(const FileHead& head, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit) {
  // The depth shown is the file's: a 16-bit file reports 16 though it loads as 24 or 32.
  return ThumbnailPattern::Run([&](CImage& scratch) { BmpParser().LoadPictureFromFile(head, scratch); },
                               graphics, width, height, colorBit, true);
}
