#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
namespace Jpeg {
struct Header;
}
}  // namespace platform

// JPEG files: grey files load as 8-bit grey, colour and CMYK files as 24-bit; the
// file's EXIF items travel in the image's property buffer and are written back, with
// a new thumbnail and the editor's software tag, when the image is saved.
class JpgParser : public FileNameReader<JpgParser> {
 public:
  static constexpr int32_t kThumbnailBoxWidth = 240;
  static constexpr int32_t kThumbnailBoxHeight = 180;
  static constexpr int32_t kThumbnailQuality = 80;
  static constexpr const char* kSoftware = "Dravn Tessaline 2.3";
  // Quality of a save whose option list has none.
  static constexpr int32_t kDefaultQuality = 80;

  bool IsJpg(const std::string& fileName);
  static bool IsJpg(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  bool SavePictureToFile(const std::string& fileName, CImage& host, int32_t quality);
  void GetBestFitInfo(const CImage& host, int32_t destWidth, int32_t destHeight, int32_t& fitWidth,
                      int32_t& fitHeight);
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit);

  // Decodes a JPEG held in memory into img (8-bit grey or 24-bit), shrunk by
  // scaleDenom (1, 2, 4 or 8). False, with img emptied, when it cannot be read.
  static bool DecodeBytes(const uint8_t* data, size_t size, CImage& img, int32_t scaleDenom = 1,
                          platform::Jpeg::Header* header = nullptr);
  // Encodes any image (palette, grey, 16- and 32-bit pixels become colour, alpha is
  // dropped) at quality 0 to 100, with an APP1 segment when app1 is not empty.
  static bool EncodeImage(const CImage& img, int32_t quality, const std::vector<uint8_t>& app1,
                          std::vector<uint8_t>& out);

 private:
  std::vector<uint8_t> ExifSegmentFor(CImage& host);
};
