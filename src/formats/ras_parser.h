#pragma once
#include <cstdint>
#include <string>

#include "formats/image_save_options.h"
#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// Sun raster files of 1, 8, 24 and 32 bits, stored plainly or run-length encoded.
class RasParser : public FileNameReader<RasParser> {
 public:
  bool IsRas(const std::string& fileName);
  static bool IsRas(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  bool SavePictureToFile(const std::string& fileName, CImage& host, bool compress);

  // The save dispatch's row: option 0 is Compress.
  static bool SaveWithOptions(const std::string& fileName, CImage& host, const ImageSaveOptions& options) {
    return RasParser().SavePictureToFile(fileName, host, options.Boolean(0));
  }
};
