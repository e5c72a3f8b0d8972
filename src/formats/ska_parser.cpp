/*
 * Loads and saves 8-bit pictures made of a short header, a table of 256 red, green, blue entries
 * and unpadded rows. A file must pass the header test on its head and again once read whole, and
 * its size must fit the declared picture before an image is made. The loader then sets the
 * palette, copies the rows and settles the pixel format from the palette. Saving writes the same
 * parts in the same order.
 */
#include "formats/ska_parser.h"

#include <algorithm>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"

namespace {

constexpr uint8_t kType = 3;
constexpr uint8_t kSignature[4] = {0, 0, 0, 1};

struct Header {
  int32_t Width = 0, Height = 0;
};

// Sides are read as signed 16-bit numbers, so one stored as 40000 comes out negative and is
// refused.
bool ParseHeader(const uint8_t* d, size_t size, Header& h) {
  ByteCursor c(d, size);
  h.Width = c.I16();
  h.Height = c.I16();
  const uint8_t type = c.U8();
  uint8_t signature[4] = {};
  c.Read(signature, 4);
  return c.Ok() && h.Width > 0 && h.Height > 0 && type == kType && signature[0] == kSignature[0] &&
         signature[1] == kSignature[1] && signature[2] == kSignature[2] && signature[3] == kSignature[3];
}

}  // namespace

bool SkaParser::IsSka(const std::string& fileName) { return HeadMatches(fileName, &IsSka); }

bool SkaParser::IsSka(const FileHead& head) {
  Header h;
  return ParseHeader(head.First(), std::min<size_t>(head.FirstSize(), kHeaderSize), h);
}

bool SkaParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsSka(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  Header h;
  if (!head.ReadAll(file) || !ParseHeader(file.Begin(), file.Size, h)) return false;
  // The colour table and every row must be in the file before memory is made for them.
  if (file.Size < kPixelOffset || !FormatSizePlausible(ImageFormatSka, h.Width, h.Height, 8, file.Size - kPixelOffset))
    return false;
  if (!host.CreateNewImage(h.Width, h.Height, 8, 0)) return false;

  ColorPalette palette;
  // The flags stay those of the new image, as the file has none; only the count and the colours
  // are replaced.
  palette.Flags = host.Palette().Flags;
  palette.Count = 256;
  const uint8_t* table = file.Begin() + kHeaderSize;
  for (uint32_t i = 0; i < 256; ++i, table += 3)
    palette.Entries[i] = Utility::PackColor(255, table[0], table[1], table[2]);
  host.SetPalette(palette);

  const uint8_t* in = file.Begin() + kPixelOffset;
  // The source advances by the width and the target by the stride, so any padding in the image's
  // rows is skipped.
  for (int32_t y = 0; y < h.Height; ++y, in += h.Width)
    std::copy(in, in + h.Width, host.Pointer() + int64_t(y) * host.Stride());

  // The image was created before the file's colours were known, so its format is worked out again
  // from the table.
  const int32_t format = Utility::GetPalettePixelFormat(palette);
  host.SetPixelFormat(format);
  Finish(host, fileName, ImageFormatSka);
  return true;
}

bool SkaParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  const int32_t format = host.PixelFormat();
  if (!host.Pointer() || (format != PixelFormat8bppGray && format != PixelFormat8bppIndexed)) return false;
  // Tested before the casts to uint16_t below, which would silently drop the high bits of a larger
  // side.
  if (host.Width() > kMostSide || host.Height() > kMostSide) return false;
  AtomicFileWriter out(fileName);
  out.U16(uint16_t(host.Width()));
  out.U16(uint16_t(host.Height()));
  out.U8(kType);
  out.Write(kSignature, sizeof kSignature);
  // All 256 entries, those beyond the palette's count as they stand in its block.
  ColorPalette palette;
  host.GetPalette(palette);
  // 256 entries of 3 bytes make 768, so with the 9 header bytes the pixels start at offset 777.
  for (uint32_t entry : palette.Entries) {
    const uint8_t rgb[3] = {uint8_t(entry >> 16), uint8_t(entry >> 8), uint8_t(entry)};
    out.Write(rgb, 3);
  }
  for (int32_t y = 0; y < host.Height(); ++y)
    out.Write(host.Pointer() + int64_t(y) * host.Stride(), size_t(host.Width()));
  if (!out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatSka);
  return true;
}
