#include "formats/wbm_parser.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/io/atomic_file.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "image/cimage.h"

namespace {

constexpr size_t kLongestHeader = 6;
// What the largest header describes: 16383 rows of 2048 bytes.
constexpr uint64_t kLargestFile = kLongestHeader + uint64_t(16383) * 2048;

struct Header {
  int64_t Width = 0, Height = 0;
  size_t Length = 0;  // bytes in front of the rows
};

// One multi-byte integer of at most two bytes. A second byte that announces a third
// means a side of 16384 or more, which this class does not handle; such a file is
// left to others rather than read with a wrong size.
bool ReadInteger(const uint8_t* d, size_t& at, int64_t& value) {
  const uint8_t first = d[at++];
  if (first < 128) {
    value = first;
    return true;
  }
  const uint8_t second = d[at++];
  if (second >= 128) return false;
  value = int64_t(first - 128) * 128 + second;
  return true;
}

// A short file reads as if zeros followed it.
bool ParseHeader(const uint8_t* bytes, size_t size, Header& h) {
  uint8_t head[kLongestHeader] = {};
  if (size > 0) std::memcpy(head, bytes, std::min(size, kLongestHeader));  // an empty file has no bytes at all
  if (head[0] != 0 || head[1] != 0) return false;
  size_t at = 2;
  if (!ReadInteger(head, at, h.Width) || !ReadInteger(head, at, h.Height)) return false;
  h.Length = at;
  return h.Width > 0 && h.Height > 0;
}

int64_t RowBytes(int64_t width) { return (width + 7) / 8; }

// Exactly the rows the header declares, no byte more or less.
bool SizeMatches(const Header& h, uint64_t fileSize) {
  return fileSize >= h.Length && fileSize - h.Length == uint64_t(h.Height * RowBytes(h.Width));
}

void WriteInteger(AtomicFileWriter& out, int32_t value) {
  if (value > 127) out.U8(uint8_t(128 + ((value / 128) & 127)));
  out.U8(uint8_t(value & 127));
}

}  // namespace

bool WbmParser::IsWbm(const std::string& fileName) { return HeadMatches(fileName, &IsWbm); }

bool WbmParser::IsWbm(const FileHead& head) {
  Header h;
  return ParseHeader(head.First(), head.FirstSize(), h) && SizeMatches(h, head.Size());
}

bool WbmParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsWbm(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  Header h;
  // Checked again on the whole: the file may have changed since it was recognised.
  if (!head.ReadPrefix(kLargestFile, file) || !ParseHeader(file.Begin(), file.Size, h) || !SizeMatches(h, file.Size))
    return false;
  if (!host.CreateNewImage(int32_t(h.Width), int32_t(h.Height), 1, 0)) return false;
  const int64_t rowBytes = RowBytes(h.Width);
  // The format's bit sense is the image's: a set bit is white, entry 1 of the palette.
  for (int64_t y = 0; y < h.Height; ++y)
    std::memcpy(host.Pointer() + y * host.Stride(), file.Begin() + h.Length + y * rowBytes, size_t(rowBytes));
  Finish(host, fileName, ImageFormatWbm);
  return true;
}

bool WbmParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  if (!host.Pointer() || host.PixelFormat() != PixelFormat1bppIndexed) return false;
  // Larger sides need a third integer byte, which this writer does not make.
  if (host.Width() > kMostSide || host.Height() > kMostSide) return false;
  AtomicFileWriter out(fileName);
  out.U8(0);
  out.U8(0);
  WriteInteger(out, host.Width());
  WriteInteger(out, host.Height());
  const size_t rowBytes = size_t(RowBytes(host.Width()));
  for (int32_t y = 0; y < host.Height(); ++y) out.Write(host.Pointer() + int64_t(y) * host.Stride(), rowBytes);
  if (!out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatWbm);
  return true;
}
