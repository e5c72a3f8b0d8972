#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// Continuous-tone files: a 2048-byte header of binary and text fields, then per image
// row one row of each colour separation. Grey, three-separation and four-separation
// (cyan, magenta, yellow, black) files load; grey and colour images save.
class SctParser : public FileNameReader<SctParser> {
 public:
  bool IsSct(const std::string& fileName);
  static bool IsSct(const FileHead& head);  // pure, on the head alone
  // Shows the user why a recognised file with an unusable separation layout is refused.
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  // Palette images are written as three separations through their palette.
  bool SavePictureToFile(const std::string& fileName, CImage& host);
  // The preview never speaks to the user: it loads without the message.
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit);

 private:
  bool Load(const FileHead& head, CImage& host, bool tellUser);
};
