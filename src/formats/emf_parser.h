#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// Enhanced metafiles. Reading plays the records into a new image at the screen's
// resolution; writing records the image as one bitmap transfer.
class EmfParser : public FileNameReader<EmfParser> {
 public:
  bool IsEmf(const std::string& fileName);
  static bool IsEmf(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  bool SavePictureToFile(const std::string& fileName, CImage& host);
};
