#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// ZSoft PCX: 1-, 4- and 8-bit single-plane files and 24-bit three-plane files, run-length
// encoded, with the 256-colour palette after the data for 8-bit files.
class PcxParser : public FileNameReader<PcxParser> {
 public:
  bool IsPcx(const std::string& fileName);
  static bool IsPcx(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  bool SavePictureToFile(const std::string& fileName, CImage& host);

  // One line encoded as the writer stores it: runs of at most 63, bytes from 0xC0 up
  // always as a run.
  static void EncodeLine(const uint8_t* line, size_t n, std::vector<uint8_t>& out);
  // The whole stream decoded into `out` (its size is the decoded length); runs are cut
  // at its end. Returns the bytes written.
  static size_t DecodeStream(const uint8_t* data, size_t size, uint8_t* out, size_t outSize);
  // Bytes per line of one plane the writer uses for a width and bit count.
  static int32_t BytesPerLine(int32_t width, int32_t bits);
};
