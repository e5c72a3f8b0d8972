#include "formats/xbm_parser.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "formats/xbm_text.h"
#include "image/cimage.h"
#include "image/utility_files.h"

namespace {

int64_t ItemsPerRow(int64_t width, bool shortItems) { return shortItems ? (width + 15) / 16 : (width + 7) / 8; }

void AppendHex(std::string& out, uint8_t v) {
  static const char digits[] = "0123456789ABCDEF";
  out += digits[v >> 4];
  out += digits[v & 15];
}

}  // namespace

bool XbmParser::IsXbm(const std::string& fileName) { return HeadMatches(fileName, &IsXbm); }

bool XbmParser::IsXbm(const FileHead& head) {
  // Recognition scans no further than the head; real headers are a few lines.
  if (head.Size() == 0) return false;
  XbmText::Header h;
  return XbmText::ReadHeader(head.First(), head.FirstSize(), head.FirstSize() == head.Size(), h);
}

bool XbmParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsXbm(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  XbmText::Header h;
  if (!head.ReadAll(file) || !XbmText::ReadHeader(file.Begin(), file.Size, true, h)) return false;
  if (!h.HasDeclaration) return false;  // a header without pixels
  const uint8_t* text = file.Begin();
  const void* brace = std::memchr(text + h.DeclarationStart, '{', file.Size - h.DeclarationStart);
  if (!brace) return false;
  const size_t first = size_t(static_cast<const uint8_t*>(brace) - text) + 1;

  // Every item takes a digit and all but the last a separator, so the text bounds the
  // size before anything is made for it.
  const int64_t perRow = ItemsPerRow(h.Width, h.ShortItems);
  const uint64_t count = uint64_t(perRow) * uint64_t(h.Height);
  if (count > (file.Size - first + 1) / 2) return false;
  const std::vector<uint32_t> items = XbmText::ReadItems(text, file.Size, first, size_t(count));
  // Rows the text does not hold would be invented pixels.
  if (items.size() < count) return false;
  if (!host.CreateNewImage(int32_t(h.Width), int32_t(h.Height), 1, 0)) return false;

  const std::array<uint8_t, 256>& flip = XbmText::FlipTable();
  const uint32_t* item = items.data();
  for (int32_t y = 0; y < host.Height(); ++y) {
    uint8_t* row = host.Pointer() + int64_t(y) * host.Stride();
    // A row of 16-bit items may reach one byte past the pixels; rows are 4-byte
    // multiples, so it stays inside the row.
    for (int64_t k = 0; k < perRow; ++k, ++item) {
      if (h.ShortItems) {
        row[2 * k] = flip[*item & 0xFF];
        row[2 * k + 1] = flip[(*item >> 8) & 0xFF];
      } else {
        row[k] = flip[*item & 0xFF];
      }
    }
  }
  Finish(host, fileName, ImageFormatXbm);
  return true;
}

bool XbmParser::SavePictureToFile(const std::string& fileName, CImage& host, bool shortItems) {
  if (!host.Pointer() || host.PixelFormat() != PixelFormat1bppIndexed) return false;
  // Standard readers want line feeds, a signed "short" or a "char" array and a name
  // ending in "_bits".
  std::string text = "/* Edit by Dravn Tessaline 2.3.Quentorix */\n";
  text += "#define m_width " + std::to_string(host.Width()) + "\n";
  text += "#define m_height " + std::to_string(host.Height()) + "\n";
  text += shortItems ? "static short m_bits[] = {\n" : "static unsigned char m_bits[] = {\n";

  AtomicFileWriter out(fileName);
  out.Write(text.data(), text.size());
  const std::array<uint8_t, 256>& flip = XbmText::FlipTable();
  const int64_t perRow = ItemsPerRow(host.Width(), shortItems);
  bool firstItem = true;
  for (int32_t y = 0; y < host.Height() && out.Ok(); ++y) {
    const uint8_t* row = host.Pointer() + int64_t(y) * host.Stride();
    text.clear();
    for (int64_t k = 0; k < perRow; ++k) {
      if (!firstItem) text += ", ";
      firstItem = false;
      text += "0x";
      if (shortItems) {
        AppendHex(text, flip[row[2 * k + 1]]);
        AppendHex(text, flip[row[2 * k]]);
      } else {
        AppendHex(text, flip[row[k]]);
      }
    }
    out.Write(text.data(), text.size());
  }
  out.Write("};", 2);
  if (!out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatXbm);
  return true;
}
