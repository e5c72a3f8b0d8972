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

// Portable bitmaps, grey maps and colour maps (P1 to P6), as text or binary data.
class PnmParser : public FileNameReader<PnmParser> {
 public:
  bool IsPnm(const std::string& fileName);
  static bool IsPnm(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  // storeWay 1 writes binary data, any other value text.
  bool SavePictureToFile(const std::string& fileName, CImage& host, int32_t storeWay);
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit);

  // The save dispatch's row: option 0 is the store way.
  static bool SaveWithOptions(const std::string& fileName, CImage& host, const ImageSaveOptions& options) {
    return PnmParser().SavePictureToFile(fileName, host, options.Integer(0));
  }
};
