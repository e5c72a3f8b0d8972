#pragma once
#include <cstdint>
#include <string>

class CImage;
namespace platform {
class GpGraphics;
}

// Medical DICOM images. Files are recognised by their "DICM" mark; reading them is not
// available yet, so a recognised file is passed on as unread.
class DcmParser {
 public:
  bool IsDcm(const std::string& fileName);
  bool LoadPictureFromFile(const std::string& fileName, CImage& host);
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit);
};
