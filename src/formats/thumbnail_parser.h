#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// The JPEG thumbnails of a thumbnail database (a compound file). The file is not
// walked as a compound file: every JPEG start marker with its stored length in front
// is a thumbnail, and a stream that the storage cut into pieces is joined again.
class ThumbNailParser : public FileNameReader<ThumbNailParser, int32_t> {
 public:
  // Thumbnail databases are small; a larger compound file is scanned this far only.
  static constexpr uint64_t kMostScannedBytes = 256ull * 1024 * 1024;

  ThumbNailParser();

  bool IsThumbNail(const std::string& fileName);
  static bool IsThumbNail(const FileHead& head);  // pure, on the head alone
  // index counts thumbnails from 0.
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host, int32_t index);
  int32_t GetFrameCount(const std::string& fileName);
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit, int32_t frame);

  // Two hexadecimal digits a byte, first digits first; a pair that is no number gives 0.
  static std::vector<uint8_t> HexToBytes(const std::string& text);

  // The thumbnail `index` of a database held in memory: its bytes, joined when the
  // storage split it, or empty.
  std::vector<uint8_t> ExtractStream(const uint8_t* data, uint64_t size, int32_t index) const;
  static int32_t CountStreams(const uint8_t* data, uint64_t size);
  const std::vector<uint8_t>& Reference() const { return reference_; }

 private:
  // The first 516 bytes every thumbnail stream starts with, to find where a split
  // stream was cut.
  std::vector<uint8_t> reference_;
};
