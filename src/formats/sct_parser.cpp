/*
 * Loads and saves pictures whose rows hold one padded run of samples per colour, behind a header
 * that mixes binary and text fields. Loading checks the signature, the separation layout, the text
 * counts and the data size in that order, and makes the image only when all of them hold. Each row
 * is then interleaved into blue, green, red memory order, with black multiplied in where there are
 * four separations. Saving does the reverse from grey, palette or 24-bit images. The public loader
 * and the preview share one routine and differ in whether it may show a message.
 */
#include "formats/sct_parser.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/thumbnail_pattern.h"
#include "image/cimage.h"
#include "platform/message_box.h"
#include "platform/dib_section.h"

namespace {

constexpr size_t kSignatureOffset = 80;
constexpr size_t kParameterOffset = 1024;
constexpr size_t kDataOffset = 2048;
// Two physical sizes of 14 characters and two counts of 12 follow the 4 binary bytes at offset
// 1024, so the counts start at 1056.
constexpr size_t kSizeField = 14, kCountField = 12;
// The physical size the writer records: pixels at 215 per unit.
constexpr double kPixelsPerUnit = 215.0;
constexpr uint16_t kMaskCmyk = 15, kMaskRgb = 7, kMaskGrey = 8;

// A pixel count field ("+00000000512"); spaces and zero bytes around it are allowed.
std::optional<int32_t> ParseCount(const uint8_t* field) {
  std::string text(reinterpret_cast<const char*>(field), kCountField);
  // The length 2 makes the zero byte part of the set; as a plain literal the string would end
  // there and hold only the space.
  const size_t a = text.find_first_not_of(std::string(" \0", 2));
  if (a == std::string::npos) return std::nullopt;
  text = text.substr(a, text.find_last_not_of(std::string(" \0", 2)) - a + 1);
  // from_chars takes no plus sign, so it is removed first. "+00000000512" gives 512, while "12a",
  // a lone "+", 0 and numbers above INT32_MAX give nullopt.
  if (text[0] == '+') text.erase(0, 1);
  int64_t v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != end || v < 1 || v > INT32_MAX) return std::nullopt;
  return int32_t(v);
}

// "+.dddddddde+xx": a mantissa from 0.1 to below 1 with eight digits.
std::string PhysicalSize(double v) {
  if (!(v > 0)) return "+.00000000E+00";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7e", v);  // d.ddddddde+xx
  // Moving the point before the first digit raises the exponent by one: 512 / 215 prints as
  // 2.3813953e+00 and becomes "+.23813953E+01", which fills the 14 characters.
  const int exponent = std::atoi(buf + 10) + 1;
  std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 7);
  std::snprintf(buf, sizeof buf, "+.%sE%c%02d", digits.c_str(), exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  return buf;
}

// The plus and 11 digits fill the 12-character field: 512 becomes "+00000000512". The largest
// int32_t has 10 digits, so it fits.
std::string Count(int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "+%011d", v);
  return buf;
}

}  // namespace

bool SctParser::IsSct(const std::string& fileName) { return HeadMatches(fileName, &IsSct); }

// Two letters are the whole test, so a recognised file can still have a layout that Load refuses.
bool SctParser::IsSct(const FileHead& head) {
  return head.FirstSize() >= kSignatureOffset + 2 && head.First()[kSignatureOffset] == 'C' &&
         head.First()[kSignatureOffset + 1] == 'T';
}

bool SctParser::LoadPictureFromFile(const FileHead& head, CImage& host) { return Load(head, host, true); }

bool SctParser::Load(const FileHead& head, CImage& host, bool tellUser) {
  if (!IsSct(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file)) return false;
  ByteCursor c(file.Begin(), file.Size);
  if (!c.Seek(kParameterOffset + 1)) return false;
  const uint32_t separations = c.U8();
  const uint16_t mask = c.U16BE();
  const uint8_t* counts = c.At(kParameterOffset + 4 + 2 * kSizeField, 2 * kCountField);
  if (!c.Ok() || !counts) return false;

  // Four separations are cyan, magenta, yellow and black stored as the light that is
  // left (255 is no ink); the other layouts are grey or red, green, blue.
  const bool cmyk = mask == kMaskCmyk && separations == 4;
  // Three separations are accepted under the four-colour mask too; the separation count then
  // decides that there is no black.
  const bool rgb = (mask == kMaskCmyk || mask == kMaskRgb) && separations == 3;
  const bool grey = mask == kMaskGrey && separations == 1;
  if (!cmyk && !rgb && !grey) {
    if (tellUser) MessageBox::ShowMessageBox(" 不支持的格式或通道数量.", 0, "", 5, 0);
    return false;
  }
  const std::optional<int32_t> rows = ParseCount(counts), columns = ParseCount(counts + kCountField);
  if (!rows || !columns) return false;
  const int64_t width = *columns, height = *rows;
  // Each separation row is padded to an even length, so a width of 5 takes 6 bytes. With 3
  // separations and 2 rows that makes 36 bytes, of which the first 35 must be present.
  const int64_t rowBytes = width + width % 2;
  if (!FormatSizePlausible(ImageFormatSct, rowBytes, height, 8 * int64_t(separations), file.Size)) return false;
  // The last row's padding byte may be missing.
  const uint8_t* data = c.At(kDataOffset, uint64_t(rowBytes) * separations * height - uint64_t(width % 2));
  if (!data) return false;
  if (!host.CreateNewImage(int32_t(width), int32_t(height), grey ? 8 : 24, 0)) return false;

  for (int64_t y = 0; y < height; ++y) {
    // The separations of one row lie one after another, so the next colour of the same pixel is
    // rowBytes further on.
    const uint8_t* in = data + y * rowBytes * separations;
    uint8_t* out = host.Pointer() + y * host.Stride();
    if (grey) {
      std::memcpy(out, in, size_t(width));
    } else if (rgb) {
      for (int64_t x = 0; x < width; ++x) {
        out[3 * x + 2] = in[x];
        out[3 * x + 1] = in[rowBytes + x];
        out[3 * x] = in[2 * rowBytes + x];
      }
    } else {
      const uint8_t* k = in + 3 * rowBytes;
      for (int64_t x = 0; x < width; ++x) {
        // Black scales the light each ink leaves, and the 127 rounds to nearest: 200 with a k of
        // 128 gives (25600 + 127) / 255 = 100, and a k of 255 keeps 200.
        out[3 * x + 2] = uint8_t((in[x] * k[x] + 127) / 255);
        out[3 * x + 1] = uint8_t((in[rowBytes + x] * k[x] + 127) / 255);
        out[3 * x] = uint8_t((in[2 * rowBytes + x] * k[x] + 127) / 255);
      }
    }
  }
  Finish(host, fileName, ImageFormatSct);
  return true;
}

bool SctParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  const int32_t format = host.PixelFormat();
  const bool grey = format == PixelFormat8bppGray;
  const bool indexed = format == PixelFormat8bppIndexed;
  // Other pixel formats, 32-bit ones among them, are refused before a writer is made.
  if (!host.Pointer() || (!grey && !indexed && format != PixelFormat24bppRGB)) return false;
  const int32_t width = host.Width(), height = host.Height();
  const uint32_t separations = grey ? 1 : 3;

  std::vector<uint8_t> header(kDataOffset, 0);
  header[kSignatureOffset] = 'C';
  header[kSignatureOffset + 1] = 'T';
  header[kParameterOffset] = 1;
  header[kParameterOffset + 1] = uint8_t(separations);
  const uint16_t mask = grey ? kMaskGrey : kMaskRgb;
  header[kParameterOffset + 2] = uint8_t(mask >> 8);
  header[kParameterOffset + 3] = uint8_t(mask);
  // Height comes before width in both pairs, the order in which Load takes rows and columns.
  const std::string fields = PhysicalSize(height / kPixelsPerUnit) + PhysicalSize(width / kPixelsPerUnit) +
                             Count(height) + Count(width);
  std::memcpy(header.data() + kParameterOffset + 4, fields.data(), fields.size());

  const size_t rowBytes = size_t(width) + size_t(width % 2);
  // The loops below write only the first width bytes of each separation, so the padding byte of an
  // odd width keeps the zero set here.
  std::vector<uint8_t> row(rowBytes * separations, 0);
  const ColorPalette& palette = host.Palette();
  AtomicFileWriter out(fileName);
  out.Write(header.data(), header.size());
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = host.Pointer() + int64_t(y) * host.Stride();
    if (grey) {
      std::memcpy(row.data(), in, size_t(width));
    } else {
      for (int32_t x = 0; x < width; ++x) {
        uint8_t r, g, b;
        if (indexed) {
          // An entry holds red in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to 7;
          // the bits above are not saved.
          const uint32_t e = palette.Entries[in[x]];
          r = uint8_t(e >> 16), g = uint8_t(e >> 8), b = uint8_t(e);
        } else {
          r = in[3 * x + 2], g = in[3 * x + 1], b = in[3 * x];
        }
        row[size_t(x)] = r;
        row[rowBytes + size_t(x)] = g;
        row[2 * rowBytes + size_t(x)] = b;
      }
    }
    out.Write(row.data(), row.size());
  }
  // One zero byte closes the file. Load does not depend on it, since it asks for nothing past the
  // last row.
  out.U8(0);
  if (!out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatSct);
  return true;
}

bool SctParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit) {
  FileHead head;
  head.Open(fileName);  // a head that did not open is recognised by nothing
  // Load's own result is dropped here; the caller gets what Run returns.
  return ThumbnailPattern::Run([&](CImage& scratch) { SctParser().Load(head, scratch, false); }, graphics,
                               width, height, colorBit);
}
