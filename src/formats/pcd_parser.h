#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// Photo CD image packs: the three uncompressed resolution steps, luminance and
// chroma planes converted to a 24-bit image, turned upright by the pack's rotation.
// Read only.
class PcdParser : public FileNameReader<PcdParser, int32_t> {
 public:
  bool IsPcd(const std::string& fileName);
  static bool IsPcd(const FileHead& head);  // pure, on the head alone
  // base: 2 for 192 x 128, 3 for 384 x 256, anything else for the 768 x 512 base image.
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host, int32_t base);
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit);

  // One pixel: luminance and the two chroma samples to red, green and blue.
  static void YccToRgb(uint8_t y, uint8_t c1, uint8_t c2, uint8_t& red, uint8_t& green, uint8_t& blue);

  // The load dispatch's row: the base image.
  static bool LoadBase(const FileHead& head, CImage& host, int32_t&) {
    return PcdParser().LoadPictureFromFile(head, host, 1);
  }
};
