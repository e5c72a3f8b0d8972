#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// PNG files: palette files keep their palette (2-bit ones widened to 4 bits), grey
// files load as 8-bit grey (1-bit ones as black and white, 16-bit ones as 24-bit
// colour), colour as 24- or 32-bit. 16-bit-per-channel colour is refused.
class PngParser : public FileNameReader<PngParser> {
 public:
  bool IsPng(const std::string& fileName);
  static bool IsPng(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  bool SavePictureToFile(const std::string& fileName, CImage& host);
  // True even when the file cannot be decoded; nothing is drawn or reported then.
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit);
};
