/*
 * Reads and writes 16-bit 5-6-5 bitmaps behind a fixed header. Recognition and loading share one
 * header test, run first on the head and again on the whole file, so a file of another kind is
 * refused before it is read in full. Loading widens the pixels to 24 bits; saving packs a 16-bit
 * copy and writes header and rows through an atomic writer. The preview runs the loader on a
 * scratch image.
 */
#include "formats/rsb_parser.h"

#include <algorithm>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/dib_transfer.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/thumbnail_pattern.h"
#include "image/modes/bmp16_layout.h"
#include "image/cimage.h"

namespace {

constexpr uint32_t kRedBits = 5, kGreenBits = 6, kBlueBits = 5;
// The masks match the bit counts above: 5 bits from bit 11, 6 from bit 5 and 5 from bit 0.
constexpr DibTransfer::BitFieldMasks kMasks{0xF800, 0x07E0, 0x001F, 0};

struct Header {
  int32_t Width = 0, Height = 0;
};

// All fields are read before the single test of c.Ok(), so h may hold numbers even when the result
// is false; use it only after true.
bool ParseHeader(const uint8_t* d, size_t size, Header& h) {
  ByteCursor c(d, size);
  const uint32_t first = c.U32();
  h.Width = c.I32();
  h.Height = c.I32();
  const uint32_t fourth = c.U32();
  const uint32_t red = c.U32(), green = c.U32(), blue = c.U32(), alpha = c.U32();
  return c.Ok() && first == 0 && h.Width > 0 && h.Height > 0 && fourth == 0 && red == kRedBits &&
         green == kGreenBits && blue == kBlueBits && alpha == 0;
}

}  // namespace

bool RsbParser::IsRsb(const std::string& fileName) { return HeadMatches(fileName, &IsRsb); }

bool RsbParser::IsRsb(const FileHead& head) {
  Header h;
  return ParseHeader(head.First(), std::min<size_t>(head.FirstSize(), kHeaderSize), h);
}

bool RsbParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsRsb(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  Header h;
  if (!head.ReadAll(file) || !ParseHeader(file.Begin(), file.Size, h)) return false;
  // Every pixel the header declares must be in the file before any memory is made for it.
  if (!FormatSizePlausible(ImageFormatRsb, h.Width, h.Height, 16, file.Size - kHeaderSize)) return false;
  if (!host.CreateNewImage(h.Width, h.Height, 24, 0)) return false;
  // The file's rows are unpadded; the transfer takes any row distance.
  DibTransfer::Convert16Bit(file.Begin() + kHeaderSize, int64_t(h.Width) * 2, false, kMasks, 24,
                            {host.Pointer(), host.Stride(), h.Width, h.Height});
  Finish(host, fileName, ImageFormatRsb);
  return true;
}

bool RsbParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  // The file holds 5-6-5 pixels, so the colour is packed first; the image keeps its own.
  const CImagePtr packed = host.ChangeTo16Bmp(Bmp16Layout::R5G6B5, Bmp16Dither::None);
  if (!packed) return false;
  AtomicFileWriter out(fileName);
  out.U32(0);
  out.I32(host.Width());
  out.I32(host.Height());
  out.U32(0);
  out.U32(kRedBits);
  out.U32(kGreenBits);
  out.U32(kBlueBits);
  out.U32(0);
  // Rows go out without stride padding: a width of 3 gives 6 bytes, the same distance the loader
  // steps by.
  const size_t rowBytes = size_t(host.Width()) * 2;
  for (int32_t y = 0; y < packed->Height(); ++y)
    out.Write(packed->Pointer() + int64_t(y) * packed->Stride(), rowBytes);
  if (!out.Commit()) return false;
  // Reached only after a successful commit; an image that already has a source format keeps it.
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatRsb);
  return true;
}

bool RsbParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit) {
  bool loaded = false;
  ThumbnailPattern::Run([&](CImage& scratch) { loaded = RsbParser().LoadPictureFromFile(fileName, scratch); },
                        graphics, width, height, colorBit);
  // Must follow Run, which is handed colorBit as well and could overwrite a value set earlier.
  if (loaded) colorBit = 16;
  return true;
}
