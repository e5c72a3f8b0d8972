#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// TIFF files, several pages each (classic TIFF; the 64-bit variant is not recognised).
class TifParser : public FileNameReader<TifParser, int32_t&> {
 public:
  // The writer's compression choices.
  static constexpr int32_t kCompressionLzw = 2;
  static constexpr int32_t kCompressionCcitt3 = 3;
  static constexpr int32_t kCompressionCcitt4 = 4;
  static constexpr int32_t kCompressionRle = 5;
  static constexpr int32_t kCompressionNone = 6;

  bool IsTif(const std::string& fileName);
  static bool IsTif(const FileHead& head);  // pure, on the head alone
  // Pages of the file; 0 when it is no TIFF or cannot be read.
  int32_t GetFrameCount(const std::string& fileName);
  // index: the page; outside 0 .. count - 1 the last one, written back.
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host, int32_t& index);
  // compression: one of the choices above. The fax codes take 1-bit images only; for
  // deeper images "RLE" writes PackBits runs, the run-length code of such files.
  bool SavePictureToFile(const std::string& fileName, CImage& host, int32_t compression);
  // frame: negative shows the first page, past the end the last, written back.
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit, int32_t& frame);

  // The colour depth the writer gives an image of this pixel format.
  static int32_t ColorDepthOf(int32_t pixelFormat);
};
