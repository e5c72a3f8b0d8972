#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// Windows icon files: one image of the directory is read into a 32-bit image; a save
// writes a one-image icon with its transparency mask. Cursor files are not icons here,
// and images kept as PNG streams inside an icon are refused.
class IcoParser : public FileNameReader<IcoParser, int32_t&> {
 public:
  bool IsIcon(const std::string& fileName);
  static bool IsIcon(const FileHead& head);  // pure, on the head alone
  // The directory's image count; -1 when the file has no 6-byte header.
  int32_t GetFrameCount(const std::string& fileName);
  // Bit count of image `index` (set to 0 when out of range); 0 when unknown.
  int32_t GetIconBitCount(const std::string& fileName, int32_t& index);
  // frame: the image to load; set to 0 when it lies outside the directory.
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host, int32_t& frame);
  bool SavePictureToFile(const std::string& fileName, CImage& host);
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit, int32_t frame);
};
