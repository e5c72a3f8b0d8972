/*
 * Reads DDS textures into a CImage and writes a 32-bit image back as one. Loading parses the fixed
 * 128-byte header, chooses a block-compressed or uncompressed route from the pixel flags, checks
 * the claimed size against the file, and only then creates the pixels. Saving takes one code,
 * which names either a row of the layout table or a block code, and writes header and pixels
 * through an atomic writer.
 */
#include "formats/dds_parser.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/dib_transfer.h"
#include "formats/codecs/dxt_codec.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/modes/bmp16_layout.h"
#include "image/cimage.h"
#include "base/over_white.h"
#include "platform/dib_section.h"

namespace {

constexpr uint32_t kMagic = 0x20534444;  // "DDS "
constexpr size_t kFileHeaderBytes = 128;  // the magic and the 124-byte header
constexpr uint32_t kPixelFlagAlpha = 0x1, kPixelFlagFourCc = 0x4, kPixelFlagRgb = 0x40;
// The two sets differ in how the pitch field is to be read: 0x8 marks bytes per row, 0x80000 the
// size of the whole surface. SavePictureToFile fills the field to match.
constexpr uint32_t kFlagsUncompressed = 0x100F, kFlagsCompressed = 0x81007, kCapsTexture = 0x1000;

struct Header {
  int32_t Height = 0, Width = 0;
  uint32_t Pitch = 0, PixelFlags = 0, FourCc = 0, BitCount = 0;
  DibTransfer::BitFieldMasks Masks;
};

bool ReadHeader(const uint8_t* d, size_t size, Header& h) {
  if (size < kFileHeaderBytes) return false;
  ByteCursor c(d, kFileHeaderBytes);
  if (c.U32() != kMagic) return false;
  // Offsets count from the start of the file, magic included: 12 is the height, and the later seek
  // to 80 lands on the pixel format's flags.
  c.Seek(4 + 8);
  h.Height = c.I32();
  h.Width = c.I32();
  h.Pitch = c.U32();
  c.Seek(4 + 76);
  h.PixelFlags = c.U32();
  h.FourCc = c.U32();
  h.BitCount = c.U32();
  h.Masks.Red = c.U32();
  h.Masks.Green = c.U32();
  h.Masks.Blue = c.U32();
  h.Masks.Alpha = c.U32();
  // Sizes are read as signed, so a stored 0x80000000 or more comes out negative and is refused
  // along with zero.
  return c.Ok() && h.Height > 0 && h.Width > 0;
}

DibTransfer::Rows RowsOf(CImage& img) { return {img.Pointer(), img.Stride(), img.Width(), img.Height()}; }

// The surface's rows, padded with zeros where the file was cut short.
const uint8_t* WholeSurface(const uint8_t* data, size_t available, uint64_t needed, std::vector<uint8_t>& padded) {
  // The result points into either the file's bytes or `padded`, so both must outlive its use. A 4
  // by 4 surface of 32 bits needs 64 bytes; if 40 are left, the last 24 become zero.
  if (available >= needed) return data;
  padded.assign(size_t(needed), 0);
  std::memcpy(padded.data(), data, available);
  return padded.data();
}

// The alpha field scaled to 0..255 over its own width.
void Alpha16(const uint8_t* src, uint32_t mask, CImage& img) {
  // The mask must not be zero, or the division below would be by zero. With mask 0xF000 the field
  // runs to 15, so a stored 10 becomes 10 * 255 / 15 = 170; a one-bit field gives 0 or 255.
  const int32_t shift = DibTransfer::MaskToShift(mask);
  const uint32_t most = mask >> shift;
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* s = src + int64_t(y) * 2 * img.Width();
    uint8_t* d = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x)
      d[4 * x + 3] = uint8_t(((ByteCursor::LoadU16(s + 2 * x) & mask) >> shift) * 255 / most);
  }
}

void Read24BitRows(const uint8_t* data, size_t available, uint64_t pitch, CImage& img) {
  const uint64_t rowBytes = uint64_t(img.Width()) * 3;
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint64_t at = pitch * uint64_t(y);
    // A file cut short ends the loop here; a row only partly present is copied as far as it goes.
    if (at >= available) break;
    std::memcpy(img.Pointer() + int64_t(y) * img.Stride(), data + at, size_t(std::min(rowBytes, available - at)));
  }
}

struct Layout {
  int32_t Code;
  uint32_t PixelFlags, BitCount;
  DibTransfer::BitFieldMasks Masks;
  int32_t Bmp16;  // -1: not a 16-bit layout
};

// Saving copies the flags, depth and masks of a row into the header, so they must describe the
// bytes the matching branch produces. Bmp16 helps choose that branch: 0 or above goes through
// ChangeTo16Bmp.
constexpr Layout kLayouts[] = {
    {DdsParser::kX1R5G5B5, 0x40, 16, {0x7C00, 0x3E0, 0x1F, 0}, Bmp16Layout::X1R5G5B5},
    {DdsParser::kR5G6B5, 0x40, 16, {0xF800, 0x7E0, 0x1F, 0}, Bmp16Layout::R5G6B5},
    {DdsParser::kX4R4G4B4, 0x40, 16, {0xF00, 0xF0, 0xF, 0}, Bmp16Layout::X4R4G4B4},
    {DdsParser::kA1R5G5B5, 0x41, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}, Bmp16Layout::A1R5G5B5},
    {DdsParser::kA4R4G4B4, 0x41, 16, {0xF00, 0xF0, 0xF, 0xF000}, Bmp16Layout::A4R4G4B4},
    {DdsParser::kA8R8G8B8, 0x41, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, -1},
    // The masks of the 24-bit layout say what its bytes hold: blue, green, red.
    {DdsParser::kR8G8B8, 0x40, 24, {0xFF0000, 0xFF00, 0xFF, 0}, -1},
};

const Layout* FindLayout(int32_t code) {
  for (const Layout& l : kLayouts)
    if (l.Code == code) return &l;
  return nullptr;
}

}  // namespace

bool DdsParser::IsDds(const std::string& fileName) { return HeadMatches(fileName, &IsDds); }

bool DdsParser::IsDds(const FileHead& head) {
  Header h;
  // Only the header is judged, so a texture whose pixel format cannot be decoded passes here and
  // is refused in LoadPictureFromFile.
  return ReadHeader(head.First(), std::min<size_t>(head.FirstSize(), kFileHeaderBytes), h);
}

bool DdsParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  // The header first: only a file that is one is read whole.
  if (!IsDds(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  Header h;
  // Parsed again from the whole read, so sizes and pixels come from the same bytes; it also
  // assures the 128 bytes subtracted below.
  if (!head.ReadAll(file) || !ReadHeader(file.Begin(), file.Size, h)) return false;
  const uint8_t* data = file.Begin() + kFileHeaderBytes;
  const size_t available = file.Size - kFileHeaderBytes;
  const int32_t w = h.Width, ht = h.Height;

  int32_t imageBits = 0, variant = 0;
  if (h.PixelFlags & kPixelFlagRgb) {
    // Other depths (8-bit luminance or 3-3-2 colour) are not decoded: a picture left
    // black would pass for the texture.
    if (h.BitCount == 16) imageBits = h.Masks.Alpha != 0 ? 32 : 24;
    else if (h.BitCount == 24 || h.BitCount == 32) imageBits = int32_t(h.BitCount);
    else return false;
  } else if (h.PixelFlags & kPixelFlagFourCc) {
    // Block codes other than DXT1 .. DXT5 (extended headers, 1- and 2-channel or BC6/BC7
    // blocks) are not decoded, for the same reason.
    variant = DxtCodec::VariantOfFourCc(h.FourCc);
    if (variant == 0) return false;
    imageBits = 32;
  } else {
    return false;  // luminance, alpha-only, YUV and the like
  }
  // Measured on the decoded pixels: a file cut short may still load, a forged size may not.
  if (!FormatSizePlausible(ImageFormatDds, w, ht, imageBits, file.Size)) return false;
  if (!host.CreateNewImage(w, ht, imageBits, 0)) return false;

  std::vector<uint8_t> padded;
  if (variant != 0) {
    DxtCodec::DecodeSurface(DxtCodec::Variant(variant), data, available, host.Pointer(), host.Stride(), w, ht);
    host.SetRawDdsFileFormat(int32_t(h.FourCc));
  } else {
    if (h.BitCount == 32) {
      const uint8_t* src = WholeSurface(data, available, uint64_t(w) * 4 * uint64_t(ht), padded);
      DibTransfer::Convert32Bit(src, int64_t(w) * 4, false, h.Masks, RowsOf(host));
      // Without the alpha flag the file makes no promise about the fourth byte, so the host checks
      // the alpha it was given.
      if (!(h.PixelFlags & kPixelFlagAlpha)) host.CheckAlpha();
    } else if (h.BitCount == 24) {
      // Writers that leave the pitch out mean tight rows.
      Read24BitRows(data, available, h.Pitch != 0 ? h.Pitch : uint64_t(w) * 3, host);
    } else {
      const uint8_t* src = WholeSurface(data, available, uint64_t(w) * 2 * uint64_t(ht), padded);
      DibTransfer::Convert16Bit(src, int64_t(w) * 2, false, h.Masks, imageBits, RowsOf(host));
      // Only the fourth byte of each pixel is written, so the converted colours stay. It reads the
      // same padded source, so pixels lost from a cut-short file get alpha 0.
      if (h.Masks.Alpha != 0) Alpha16(src, h.Masks.Alpha, host);
    }
    host.SetRawDdsFileFormat(kUncompressed);
  }
  Finish(host, fileName, ImageFormatDds);
  return true;
}

bool DdsParser::SavePictureToFile(const std::string& fileName, CImage& host, int32_t ddsFormat) {
  if (host.PixelFormat() != PixelFormat32bppARGB || !host.Pointer()) return false;
  const int32_t w = host.Width(), ht = host.Height();
  const Layout* layout = FindLayout(ddsFormat);
  const int variant = DxtCodec::VariantOfFourCc(uint32_t(ddsFormat));
  // Any other code would make a file without pixels.
  if (!layout && variant == 0) return false;

  std::vector<uint8_t> body;
  uint32_t pitch = 0;
  if (variant != 0) {
    const DxtCodec::Variant v = DxtCodec::Variant(variant);
    DxtCodec::EncodeSurface(v, host.Pointer(), host.Stride(), w, ht, body);
    pitch = uint32_t(body.size());
  } else if (layout->Bmp16 >= 0) {
    CImagePtr copy = host.ChangeTo16Bmp(layout->Bmp16, Bmp16Dither::ErrorDiffusion);
    if (!copy) return false;
    pitch = uint32_t(w) * 2;
    body.resize(size_t(pitch) * size_t(ht));
    for (int32_t y = 0; y < ht; ++y)
      std::memcpy(body.data() + size_t(y) * pitch, copy->Pointer() + int64_t(y) * copy->Stride(), pitch);
    copy->DisposeResource();
  } else if (layout->BitCount == 32) {
    // No body is built: the host's own bytes already match this layout's masks and are written
    // straight from its rows at the end.
    pitch = uint32_t(w) * 4;
  } else {
    // Tight rows of blue, green, red, as readers of the format expect them; the colours
    // are put over white.
    pitch = uint32_t(w) * 3;
    body.resize(size_t(pitch) * size_t(ht));
    for (int32_t y = 0; y < ht; ++y) {
      const uint8_t* s = host.Pointer() + int64_t(y) * host.Stride();
      uint8_t* d = body.data() + size_t(y) * pitch;
      for (int32_t x = 0; x < w; ++x, s += 4, d += 3)
        for (int k = 0; k < 3; ++k) d[k] = OverWhite(s[k], s[3]);
    }
  }

  AtomicFileWriter out(fileName);
  out.U32(kMagic);
  out.U32(124);
  out.U32(variant != 0 ? kFlagsCompressed : kFlagsUncompressed);
  out.U32(uint32_t(ht));
  out.U32(uint32_t(w));
  out.U32(pitch);
  // Brings the header to offset 76, where the 32-byte pixel format begins with its own size.
  out.Zeros(4 * 13);  // depth, mipmap count, 11 reserved words
  out.U32(32);
  if (variant != 0) {
    out.U32(kPixelFlagFourCc);
    out.U32(uint32_t(ddsFormat));
    // Fills the bit count and the four masks, so both branches write 28 bytes and the caps field
    // falls at offset 108.
    out.Zeros(4 * 5);
  } else {
    out.U32(layout->PixelFlags);
    out.U32(0);
    out.U32(layout->BitCount);
    out.U32(layout->Masks.Red);
    out.U32(layout->Masks.Green);
    out.U32(layout->Masks.Blue);
    out.U32(layout->Masks.Alpha);
  }
  out.U32(kCapsTexture);
  // Ends the header at byte 128, where loading expects the pixels.
  out.Zeros(4 * 4);
  if (layout && layout->BitCount == 32) {
    for (int32_t y = 0; y < ht; ++y) out.Write(host.Pointer() + int64_t(y) * host.Stride(), size_t(pitch));
  } else {
    out.Write(body.data(), body.size());
  }
  if (!out.Commit()) return false;
  // Reached only after a successful commit; an image that already records another source format
  // keeps it.
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatDds);
  return true;
}
