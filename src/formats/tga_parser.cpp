/*
 * Recognises, reads and writes Targa pictures. A file is accepted on its footer signature or on a
 * header that MakePlan finds consistent, and loading needs that plan in either case. The plan
 * gives the offsets of colour map and pixels. The pixels become one unpadded stream, decoded first
 * if run-length encoded, and go row by row into the host image; palette and extension texts
 * follow. Saving writes header, map, pixels, extension area and footer in that order, since the
 * footer holds the extension area's offset, and ends with Commit.
 */
#include "formats/tga_parser.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/tga_run_length.h"
#include "image/cimage.h"
#include "platform/message_box.h"
#include "image/utility_pixel.h"

namespace {

constexpr size_t kHeaderBytes = 18, kFooterBytes = 26, kExtensionBytes = 495;
constexpr char kSignature[] = "TRUEVISION-XFILE.";
constexpr size_t kSignatureLength = sizeof kSignature - 1;
// The text fields lie back to back: author 2 + 41 = 43, comments 43 + 324 = 367, where the time
// stamp begins.
constexpr size_t kAuthorOffset = 2, kAuthorBytes = 41, kCommentsOffset = 43, kCommentsBytes = 324;
constexpr size_t kStampOffset = 367, kSoftwareOffset = 426;
constexpr char kSoftwareId[] = "Dravn TessaLine ";
constexpr uint8_t kDescriptorTopDown = 0x20, kDescriptorWritten = 8;
constexpr const char* kRleGrowsPrompt = "RLE压缩后数据量会增大,因此对图像不进行压缩.";
constexpr const char* kRleGrowsTitle = "警告";

// The header fields in file order, without the two origin words, which ReadHeader skips.
struct Header {
  uint8_t IdLength = 0, MapType = 0, ImageType = 0;
  uint16_t FirstEntry = 0, MapLength = 0;
  uint8_t EntrySize = 0;
  uint16_t Width = 0, Height = 0;  // unsigned, as the format has them
  uint8_t Depth = 0, Descriptor = 0;
};

Header ReadHeader(const uint8_t* d) {
  ByteCursor c(d, kHeaderBytes);
  Header h;
  h.IdLength = c.U8();
  h.MapType = c.U8();
  h.ImageType = c.U8();
  h.FirstEntry = c.U16();
  h.MapLength = c.U16();
  h.EntrySize = c.U8();
  c.Skip(4);  // origin
  h.Width = c.U16();
  h.Height = c.U16();
  h.Depth = c.U8();
  h.Descriptor = c.U8();
  return h;
}

bool IsMapped(uint8_t type) { return type == 1 || type == 9; }
// The encoded types are the plain ones plus 8. The result means something only for types MakePlan
// accepts, as every value from 9 up counts here.
bool IsEncoded(uint8_t type) { return type >= 9; }

// Bytes of one map entry. 15 bits take two bytes just like 16, and 0 marks a size that MakePlan
// refuses.
int EntryBytes(uint8_t entrySize) {
  switch (entrySize) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
  }
}

// Where the parts of a file lie, once its header holds together.
struct Plan {
  int PixelBytes = 0, MapEntryBytes = 0;
  uint64_t MapOffset = 0, DataOffset = 0;
};

// Works from the header alone, without the file's size, so callers must still compare DataOffset
// with it. A false return can leave the plan half filled.
bool MakePlan(const Header& h, Plan& plan) {
  const uint8_t t = h.ImageType;
  if (t != 1 && t != 2 && t != 3 && t != 9 && t != 10 && t != 11) return false;
  if (h.Width == 0 || h.Height == 0) return false;
  switch (h.Depth) {
    case 8: plan.PixelBytes = 1; break;
    case 15:
    case 16:
    case 24:
    case 32:
      // Mapped pixels are one-byte indices only; wider ones are refused.
      if (IsMapped(t)) return false;
      plan.PixelBytes = h.Depth == 15 ? 2 : h.Depth / 8;
      break;
    default: return false;
  }
  if (IsMapped(t) && h.MapType != 1) return false;
  uint64_t mapBytes = 0;
  // A true-colour or grey image may carry a map too. It has to be measured so that the pixels
  // behind it are found.
  if (h.MapType == 1) {
    plan.MapEntryBytes = EntryBytes(h.EntrySize);
    if (h.MapLength == 0 || (h.FirstEntry & 0x8000) || plan.MapEntryBytes == 0) return false;
    mapBytes = uint64_t(h.MapLength) * uint64_t(plan.MapEntryBytes);
  }
  // With a 10-byte id and 256 map entries of 4 bytes, the map starts at 28 and the pixels at 28 +
  // 1024 = 1052.
  plan.MapOffset = kHeaderBytes + h.IdLength;
  plan.DataOffset = plan.MapOffset + mapBytes;
  return true;
}

// The factors are 64-bit because 65535 x 65535 pixels of 4 bytes come to about 17 GB.
uint64_t PlainDataBytes(const Header& h, const Plan& plan) {
  return uint64_t(h.Width) * uint64_t(h.Height) * uint64_t(plan.PixelBytes);
}

bool HasSignature(const uint8_t* footer) {
  // The footer is two 4-byte offsets and then the 18-byte signature field. The 17 characters may
  // start at the field's first or second byte.
  const uint8_t* field = footer + 8;
  return std::search(field, field + 18, kSignature, kSignature + kSignatureLength) != field + 18;
}

// 5-bit fields widen by repeating their own low three bits.
uint8_t Widen5(uint32_t v) { return uint8_t(v * 8 + v % 8); }

void Widen16(const uint8_t* s, uint8_t* d) {
  const uint32_t w = ByteCursor::LoadU16(s);
  // Blue sits in the low five bits and the top bit of the word is ignored. A full field of 31
  // becomes 31 * 8 + 7 = 255.
  d[0] = Widen5(w & 0x1F);
  d[1] = Widen5((w >> 5) & 0x1F);
  d[2] = Widen5((w >> 10) & 0x1F);
}

uint32_t MapEntry(const uint8_t* e, int bytes) {
  switch (bytes) {
    // One-byte entries are grey levels. Only four-byte entries bring their own alpha; the others
    // become opaque.
    case 1: return Utility::PackColor(255, e[0], e[0], e[0]);
    case 2: {
      uint8_t bgr[3];
      Widen16(e, bgr);
      return Utility::PackColor(255, bgr[2], bgr[1], bgr[0]);
    }
    case 3: return Utility::PackColor(255, e[2], e[1], e[0]);
    default: return Utility::PackColor(e[3], e[2], e[1], e[0]);
  }
}

// The texts of an extension area: up to the first zero byte, without the blank the
// writer puts after them.
std::string ExtensionText(const uint8_t* field, size_t n) {
  size_t len = 0;
  while (len < n && field[len] != 0) ++len;
  while (len > 0 && field[len - 1] == ' ') --len;
  return AnsiText::ToUtf8(std::string(reinterpret_cast<const char*>(field), len));
}

void PutText(std::vector<uint8_t>& area, size_t offset, size_t fieldBytes, const std::string& utf8) {
  const std::string ansi = AnsiText::FromUtf8(utf8);
  // One byte of the field stays 0, ending the text.
  const size_t n = AnsiText::CutLength(ansi, fieldBytes - 1);
  std::memcpy(area.data() + offset, ansi.data(), n);
}

// Low byte first: 495 is stored as EF 01.
void PutU16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

}  // namespace

TgaParser::TimeStamp TgaParser::NowLocal() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  TimeStamp t;
  // tm_mon counts from 0 and tm_year from 1900, while the stamp holds calendar values.
  t.Month = uint16_t(local.tm_mon + 1);
  t.Day = uint16_t(local.tm_mday);
  t.Year = uint16_t(local.tm_year + 1900);
  t.Hour = uint16_t(local.tm_hour);
  t.Minute = uint16_t(local.tm_min);
  t.Second = uint16_t(local.tm_sec);
  return t;
}

bool TgaParser::IsTGA(const std::string& fileName) { return HeadMatches(fileName, &IsTGA); }

bool TgaParser::IsTGA(const FileHead& head) {
  const uint64_t size = head.Size();
  if (size > kFooterBytes && HasSignature(head.Last() + head.LastSize() - kFooterBytes)) return true;
  if (size < kHeaderBytes + 1 || head.FirstSize() < kHeaderBytes) return false;
  const Header h = ReadHeader(head.First());
  Plan plan;
  if (!MakePlan(h, plan)) return false;
  // The length of encoded data is unknown until it is decoded, so for those types only the id and
  // the map are required to fit.
  const uint64_t needed = plan.DataOffset + (IsEncoded(h.ImageType) ? 0 : PlainDataBytes(h, plan));
  // A file that holds exactly its header, map and pixels (no footer) is complete.
  return needed <= size;
}

bool TgaParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsTGA(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file) || file.Size < kHeaderBytes) return false;
  // A file accepted by its footer alone has had no look at its header yet.
  const Header h = ReadHeader(file.Begin());
  Plan plan;
  // The offset check also keeps the subtraction for `available` from wrapping round.
  if (!MakePlan(h, plan) || plan.DataOffset > file.Size) return false;
  const bool mapped = IsMapped(h.ImageType), encoded = IsEncoded(h.ImageType);
  const int32_t w = h.Width, ht = h.Height;
  const uint8_t* data = file.Begin() + plan.DataOffset;
  const size_t available = file.Size - size_t(plan.DataOffset);
  const uint64_t pixels = uint64_t(w) * uint64_t(ht);
  // Comes before the pixel buffers are allocated, because their sizes are taken from header
  // values.
  if (!FormatSizePlausible(ImageFormatTga, w, ht, 8 * int64_t(plan.PixelBytes), file.Size)) return false;

  ColorPalette palette;
  if (mapped) {
    if (h.MapLength > 256) return false;
    // Pixel value v shows map entry v - first entry index.
    const uint32_t count = std::min<uint32_t>(256, uint32_t(h.FirstEntry) + h.MapLength);
    // A first entry of 16 with 32 entries gives a count of 48, and pixel value 16 shows entry 0 of
    // the map. A first entry of 256 or more leaves the copying loop nothing to do.
    palette.Count = count;
    for (uint32_t i = 0; i < 256; ++i) palette.Entries[i] = 0;
    const uint8_t* map = file.Begin() + plan.MapOffset;
    for (uint32_t k = 0; h.FirstEntry + k < count; ++k)
      palette.Entries[h.FirstEntry + k] = MapEntry(map + size_t(k) * size_t(plan.MapEntryBytes), plan.MapEntryBytes);
  }
  // Two-byte pixels are widened to 24 bits during the row copy; the other sizes keep their depth.
  const int32_t imageBits = plan.PixelBytes == 2 ? 24 : plan.PixelBytes * 8;

  // The pixels in file order, rows of Width pixels: plain data as it stands (padded
  // with zeros where the file was cut short), encoded data decoded.
  const size_t p = size_t(plan.PixelBytes);
  const uint64_t streamBytes = pixels * p;
  std::vector<uint8_t> decoded;
  const uint8_t* stream = data;
  // Complete plain data is read straight from the file buffer, so `file` must live until the rows
  // are copied.
  if (encoded || available < streamBytes) {
    decoded.assign(size_t(streamBytes), 0);
    // Decode may stop early on short data; the pixels it did not reach stay zero.
    if (encoded) TgaRunLength::Decode(data, available, plan.PixelBytes, decoded.data(), size_t(pixels));
    else std::memcpy(decoded.data(), data, available);
    stream = decoded.data();
  }
  if (!host.CreateNewImage(w, ht, imageBits, 0)) return false;
  const bool topDown = h.Descriptor & kDescriptorTopDown;
  for (int32_t r = 0; r < ht; ++r) {
    const uint8_t* s = stream + uint64_t(r) * uint64_t(w) * p;
    // Without the top-down bit the first stored row is the bottom one: of 480 rows, row 0 goes to
    // 479.
    uint8_t* d = host.Pointer() + int64_t(topDown ? r : ht - 1 - r) * host.Stride();
    if (p == 2) {
      for (int32_t x = 0; x < w; ++x) Widen16(s + 2 * x, d + 3 * x);
    } else {
      std::memcpy(d, s, size_t(w) * p);
    }
  }
  if (mapped) {
    // Pixel values past the map show black: the whole colour table is cleared before
    // the map's own entries are set.
    const uint32_t count = palette.Count;
    palette.Count = 256;
    host.SetPalette(palette);
    palette.Count = count;
    host.SetPalette(palette);
    host.SetPixelFormat(palette.Count == 256 && Utility::IsGrayPalette(palette) ? PixelFormat8bppGray
                                                                                 : PixelFormat8bppIndexed);
  }
  host.SetRleCompress(encoded);

  if (file.Size >= kHeaderBytes + kFooterBytes) {
    const uint8_t* footer = file.Begin() + file.Size - kFooterBytes;
    const uint32_t extension = ByteCursor::LoadU32(footer);
    ByteCursor c(file.Begin(), file.Size);
    // Only the first 367 bytes of the area are asked for, as both texts end there.
    const uint8_t* area = c.At(extension, kStampOffset);
    // Without the signature the last 26 bytes may be pixels, and an offset read from them means
    // nothing.
    if (HasSignature(footer) && extension != 0 && area) {
      host.SetAuthorInformation(ExtensionText(area + kAuthorOffset, kAuthorBytes));
      host.SetFileComment(ExtensionText(area + kCommentsOffset, kCommentsBytes));
    }
  }
  Finish(host, fileName, ImageFormatTga);
  return true;
}

bool TgaParser::SavePictureToFile(const std::string& fileName, CImage& host, bool& rle, const std::string& strAuthor,
                                  const std::string& strComments) {
  const int32_t bits = Utility::GetPixelFormatBits(host.PixelFormat());
  if (!host.Pointer() || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) return false;
  const int32_t w = host.Width(), ht = host.Height();
  if (w > 0xFFFF || ht > 0xFFFF) return false;  // the header has 16 bits for each
  // `rle` is also the answer to the caller, so each fallback to plain data must clear it.
  if (w < 3) rle = false;
  const bool grey = host.PixelFormat() == PixelFormat8bppGray;
  const bool mapped = bits <= 8 && !grey;

  // 1- and 4-bit pictures are stored as 8-bit indices into their palette.
  const uint8_t* rows = host.Pointer();
  int64_t stride = host.Stride();
  std::vector<uint8_t> indices;
  // The leftmost pixel is in the highest bits. At 4 bits, byte A5 gives indices 10 and 5; at 1
  // bit, x = 10 takes bit 5 of byte 1.
  if (bits < 8) {
    indices.resize(size_t(w) * size_t(ht));
    for (int32_t y = 0; y < ht; ++y) {
      const uint8_t* s = host.Pointer() + int64_t(y) * host.Stride();
      for (int32_t x = 0; x < w; ++x)
        indices[size_t(y) * size_t(w) + size_t(x)] =
            bits == 1 ? uint8_t((s[x / 8] >> (7 - x % 8)) & 1) : uint8_t(x % 2 ? s[x / 2] & 0x0F : s[x / 2] >> 4);
    }
    rows = indices.data();
    stride = w;
  }
  const int p = bits <= 8 ? 1 : bits / 8;
  // At least one entry is written, since MakePlan refuses a mapped file with an empty map.
  const uint32_t mapCount = mapped ? std::clamp<uint32_t>(host.Palette().Count, 1, 256) : 0;

  std::vector<uint8_t> code;
  // The limit is one byte below the size of the row buffer, so code that would not be smaller is
  // given up. The picture is then saved plain after a notice.
  if (rle && !TgaRunLength::Encode(rows, stride, w, ht, p, size_t(stride) * size_t(ht) - 1, code)) {
    MessageBox::ShowMessageBox(kRleGrowsPrompt, 64, kRleGrowsTitle, 0, 0, "");
    rle = false;
  }
  // Mapped is 1, true colour 2 and grey 3; encoding adds 8, so encoded grey is 11.
  const uint8_t type = uint8_t((mapped ? 1 : grey ? 3 : 2) + (rle ? 8 : 0));

  AtomicFileWriter out(fileName);
  out.U8(0);
  out.U8(mapped ? 1 : 0);
  out.U8(type);
  out.U16(0);
  out.U16(uint16_t(mapCount));
  out.U8(mapped ? 32 : 0);
  out.U16(0);
  out.U16(0);
  out.U16(uint16_t(w));
  out.U16(uint16_t(ht));
  out.U8(uint8_t(p * 8));
  // The top-down bit stays clear, matching the bottom row being stored first.
  out.U8(kDescriptorWritten);
  for (uint32_t i = 0; i < mapCount; ++i) out.U32(host.Palette().Entries[i]);  // blue, green, red, alpha
  uint64_t dataBytes = 0;
  if (rle) {
    // Encode has already put the bottom row first.
    out.Write(code.data(), code.size());
    dataBytes = code.size();
  } else {
    // Only w * p bytes of each row go out, so stride padding never enters the file.
    for (int32_t y = ht - 1; y >= 0; --y) out.Write(rows + int64_t(y) * stride, size_t(w) * size_t(p));
    dataBytes = uint64_t(w) * uint64_t(ht) * uint64_t(p);
  }

  // Must start zeroed: neither PutText nor the copy of the software id writes an ending zero, and
  // fields not set here stay 0.
  std::vector<uint8_t> area(kExtensionBytes, 0);
  PutU16(area, 0, kExtensionBytes);
  PutText(area, kAuthorOffset, kAuthorBytes, strAuthor + " ");
  PutText(area, kCommentsOffset, kCommentsBytes, strComments + " ");
  // An empty LocalTime falls back to the machine's clock.
  const TimeStamp t = LocalTime ? LocalTime() : NowLocal();
  const uint16_t stamp[6] = {t.Month, t.Day, t.Year, t.Hour, t.Minute, t.Second};
  for (int k = 0; k < 6; ++k) PutU16(area, kStampOffset + 2 * size_t(k), stamp[k]);
  std::memcpy(area.data() + kSoftwareOffset, kSoftwareId, sizeof kSoftwareId - 1);
  out.Write(area.data(), area.size());

  // No id field is written, so a 256-entry map and 100 x 100 plain indices put the area at 18 +
  // 1024 + 10000 = 11042. The footer has 32 bits for this offset.
  const uint64_t extensionOffset = kHeaderBytes + uint64_t(mapCount) * 4 + dataBytes;
  if (extensionOffset > 0xFFFFFFFFu) return false;
  out.U32(uint32_t(extensionOffset));
  // No developer directory.
  out.U32(0);
  out.Write(kSignature, kSignatureLength + 1);  // with its zero byte
  // The writes above are not checked one by one; the result of Commit decides, and the host is
  // changed only after it succeeds.
  if (!out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatTga);
  return true;
}
