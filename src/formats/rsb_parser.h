#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// RSB bitmaps: a 32-byte header and 16-bit 5-6-5 pixels, top row first. Loaded as
// 24-bit images; 24- and 32-bit images are saved.
class RsbParser : public FileNameReader<RsbParser> {
 public:
  static constexpr size_t kHeaderSize = 32;

  bool IsRsb(const std::string& fileName);
  static bool IsRsb(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  bool SavePictureToFile(const std::string& fileName, CImage& host);
  // colorBit is the file's 16 bits, not the 24 of the loaded image.
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit);
};
