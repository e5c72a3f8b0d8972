/*
 * Turns an image into one packed bitmap block and back. Make sizes the whole block first and then
 * fills header, masks, colour table and rows at offsets that must add up to that size. Read
 * settles every offset and checks that the rows fit before it creates pixel memory, then copies
 * rows whose layout the image shares and leaves the others to DibTransfer. Both turn the row order
 * round where needed, since the image holds its top row first.
 */
#include "formats/clipboard_dib.h"

#include <algorithm>
#include <cstring>

#include "platform/io/byte_cursor.h"
#include "platform/dib_transfer.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"
#include "platform/dib_section.h"

namespace ClipboardDib {
namespace {

constexpr uint32_t kBiRgb = 0, kBiBitFields = 3;

// Writes little-endian whatever the host's byte order; the caller must have sized out to at least
// at + 4.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}

// Alpha is not compared, so a block with these colour masks is copied with its fourth byte as it
// stands.
bool StandardMasks32(const DibTransfer::BitFieldMasks& m) {
  return m.Red == 0xFF0000 && m.Green == 0xFF00 && m.Blue == 0xFF;
}
bool Masks555(const DibTransfer::BitFieldMasks& m) {
  return m.Red == 0x7C00 && m.Green == 0x03E0 && m.Blue == 0x001F;
}

}  // namespace

std::vector<uint8_t> Make(const CImage& img) {
  if (!img.Pointer() || !img.Section()) return {};
  const int bits = img.Section()->BitCount();
  const bool masks565 = bits == 16 && img.PixelFormat() == PixelFormat16bppRGB565;
  uint32_t n = 0;
  if (bits <= 8) {
    n = std::min<uint32_t>(img.Palette().Count, 1u << bits);
    // A palette without a count still gets a full table: 16 entries for a 4-bit image.
    if (n == 0) n = 1u << bits;
  }
  // Where the rows start: 40 + 4 * 256 = 1064 for a full 8-bit table, 52 for 565 pixels.
  const size_t head = 40 + (masks565 ? 12 : 0) + 4 * size_t(n);
  const size_t stride = size_t(img.Stride());
  std::vector<uint8_t> out(head + stride * size_t(img.Height()), 0);
  Put32(out, 0, 40);
  Put32(out, 4, uint32_t(img.Width()));
  Put32(out, 8, uint32_t(img.Height()));
  out[12] = 1;
  out[14] = uint8_t(bits);
  Put32(out, 16, masks565 ? kBiBitFields : kBiRgb);
  // The true number of entries, so readers find the rows behind a short table.
  Put32(out, 32, n);
  size_t at = 40;
  if (masks565) {
    Put32(out, 40, 0xF800);
    Put32(out, 44, 0x07E0);
    Put32(out, 48, 0x001F);
    at = 52;
  }
  for (uint32_t i = 0; i < n; ++i, at += 4) {
    const uint32_t e = img.Palette().Entries[i];
    // Low byte first gives blue, green, red and then alpha, in the byte Read takes alpha from.
    out[at] = uint8_t(e);
    out[at + 1] = uint8_t(e >> 8);
    out[at + 2] = uint8_t(e >> 16);
    out[at + 3] = uint8_t(e >> 24);
  }
  for (int32_t i = 0; i < img.Height(); ++i)
    std::memcpy(out.data() + head + stride * size_t(i), img.Pointer() + int64_t(img.Height() - 1 - i) * img.Stride(),
                stride);
  return out;
}

bool Read(const uint8_t* block, size_t size, int64_t pixelOffset, CImage& img) {
  ByteCursor c(block, size);
  const uint32_t headerSize = c.U32();
  const int32_t width = c.I32();
  const int32_t height = c.I32();
  c.U16();  // planes
  const int bits = c.U16();
  const uint32_t compression = c.U32();
  c.Skip(12);  // image size, resolution
  const uint32_t coloursUsed = c.U32();
  if (!c.Ok() || headerSize < 40 || headerSize > 124 || !c.Contains(0, headerSize)) return false;
  // INT32_MIN is refused because negating it for a top-down block would overflow.
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // Run-length and other compressed data are not taken.
  if (compression != kBiRgb && !(compression == kBiBitFields && (bits == 16 || bits == 32))) return false;

  uint64_t pos = headerSize;
  DibTransfer::BitFieldMasks masks;
  if (compression == kBiBitFields) {
    // Headers of 52 bytes or more hold the masks at offset 40; after a 40-byte header they follow
    // it and push the table back by 12.
    const uint8_t* m = headerSize >= 52 ? c.At(40, 12) : c.At(headerSize, 12);
    if (!m) return false;
    masks.Red = ByteCursor::LoadU32(m);
    masks.Green = ByteCursor::LoadU32(m + 4);
    masks.Blue = ByteCursor::LoadU32(m + 8);
    if (headerSize >= 56) masks.Alpha = ByteCursor::LoadU32(block + 52);
    if (headerSize == 40) pos += 12;
  }
  // Deeper pixels may still carry a colour table (a hint for palette displays).
  const uint64_t tableEntries = bits <= 8 ? (coloursUsed == 0 ? (1u << bits) : coloursUsed) : coloursUsed;
  const uint64_t tableAt = pos;
  pos += 4 * tableEntries;
  // A file header may place the rows further on; a table of deeper pixels may be absent.
  if (pixelOffset >= int64_t(bits <= 8 ? pos : tableAt)) pos = uint64_t(pixelOffset);
  const bool topDown = height < 0;
  const int32_t rows = topDown ? -height : height;
  const int64_t rowBytes = platform::SectionStride(width, bits);
  // For palette images pos lies behind the table, so this check also covers the table reads below.
  if (!c.Contains(pos, uint64_t(rowBytes) * uint64_t(rows))) return false;

  const bool standard = compression == kBiRgb || (bits == 32 ? StandardMasks32(masks) : Masks555(masks));
  // 16-bit pixels with masks other than 555, 565 among them, are widened to 24 bits.
  const int imageBits = bits == 16 && !standard ? 24 : bits;
  if (!img.CreateNewImage(width, rows, imageBits, 0)) return false;

  if (bits <= 8) {
    ColorPalette pal;
    pal.Flags = img.Palette().Flags;
    pal.Count = uint32_t(std::min<uint64_t>(tableEntries, 1u << bits));
    const uint8_t* t = block + tableAt;
    // Other programs leave the fourth byte 0; such a table is opaque, not invisible.
    bool anyAlpha = false;
    // The whole table is scanned first: a single nonzero alpha makes the zeros of other entries
    // count as real transparency.
    for (uint32_t i = 0; i < pal.Count; ++i) anyAlpha = anyAlpha || t[4 * i + 3] != 0;
    for (uint32_t i = 0; i < pal.Count; ++i, t += 4)
      pal.Entries[i] = Utility::PackColor(anyAlpha ? t[3] : 255, t[2], t[1], t[0]);
    img.SetPalette(pal);
    if (bits == 8 && !Utility::IsGrayPalette(pal)) img.SetPixelFormat(PixelFormat8bppIndexed);
  }
  const uint8_t* data = block + pos;
  if (standard) {
    for (int32_t i = 0; i < rows; ++i) {
      uint8_t* row = img.Pointer() + int64_t(topDown ? i : rows - 1 - i) * img.Stride();
      std::memcpy(row, data + int64_t(i) * rowBytes, size_t(std::min<int64_t>(rowBytes, img.Stride())));
    }
  } else {
    const DibTransfer::Rows dst{img.Pointer(), img.Stride(), img.Width(), img.Height()};
    if (bits == 16) DibTransfer::Convert16Bit(data, rowBytes, !topDown, masks, 24, dst);
    else DibTransfer::Convert32Bit(data, rowBytes, !topDown, masks, dst);
  }
  return true;
}

}  // namespace ClipboardDib
