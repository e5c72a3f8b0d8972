#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// Wireless bitmaps of type 0: uncompressed black and white, a set bit white.
class WbmParser : public FileNameReader<WbmParser> {
 public:
  // The writer's two-byte integers hold at most this many pixels a side.
  static constexpr int32_t kMostSide = 16383;

  bool IsWbm(const std::string& fileName);
  static bool IsWbm(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  bool SavePictureToFile(const std::string& fileName, CImage& host);
};
