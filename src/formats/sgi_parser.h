#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/image_save_options.h"
#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// SGI images: 1 to 4 channels as separate planes, rows bottom-up, verbatim or
// run-length encoded with tables of row offsets and lengths.
class SgiParser : public FileNameReader<SgiParser> {
 public:
  bool IsSgi(const std::string& fileName);
  static bool IsSgi(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  bool SavePictureToFile(const std::string& fileName, CImage& host, bool compress);

  // Packs one row of 8-bit samples into literal and run packets (without the row's
  // closing 0 byte, which the writer adds).
  static void EncodeRow(const uint8_t* row, size_t count, std::vector<uint8_t>& out);

  // The save dispatch's row: option 0 is Compress.
  static bool SaveWithOptions(const std::string& fileName, CImage& host, const ImageSaveOptions& options) {
    return SgiParser().SavePictureToFile(fileName, host, options.Boolean(0));
  }
};
