#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// GIF files, several frames each. A frame loads as 8-bit on its colour table, or as
// 32-bit when it has none or cannot show the composed picture on it (see GifCodec).
class GifParser : public FileNameReader<GifParser, int32_t&> {
 public:
  bool IsGif(const std::string& fileName);
  static bool IsGif(const FileHead& head);  // pure, on the head alone
  // Frames of the file; 0 when it is no GIF or cannot be read.
  int32_t GetFrameCount(const std::string& fileName);
  // index: the frame; outside 0 .. count - 1 the last one, written back.
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host, int32_t& index);
  bool SavePictureToFile(const std::string& fileName, CImage& host);
  // frame: negative shows the first frame, past the end the last, written back.
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit, int32_t& frame);
};
