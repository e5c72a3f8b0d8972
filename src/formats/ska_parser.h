#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// SKA images: a 9-byte header, a 256-entry colour table and 8-bit pixels, top row first.
class SkaParser : public FileNameReader<SkaParser> {
 public:
  static constexpr size_t kHeaderSize = 9;
  static constexpr size_t kPixelOffset = kHeaderSize + 768;
  // The header's sides are signed 16-bit.
  static constexpr int32_t kMostSide = 32767;

  bool IsSka(const std::string& fileName);
  static bool IsSka(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  bool SavePictureToFile(const std::string& fileName, CImage& host);
};
