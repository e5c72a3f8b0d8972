#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// X bitmaps: black-and-white images kept as C source text, in 8- or 16-bit items.
class XbmParser : public FileNameReader<XbmParser> {
 public:
  bool IsXbm(const std::string& fileName);
  static bool IsXbm(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  // shortItems: 16-bit items (what the save dispatch asks for), else 8-bit ones.
  bool SavePictureToFile(const std::string& fileName, CImage& host, bool shortItems);
};
