#include "formats/dicom/dcm_parser.h"

#include <cstring>

#include "formats/file_bytes.h"
#include "formats/thumbnail_pattern.h"
#include "image/cimage.h"

bool DcmParser::IsDcm(const std::string& fileName) {
  // A 128-byte preamble, then "DICM"; Papyrus files share the mark but are another format.
  FileBytes head;
  if (!ReadFileBytes(fileName, 132, head) || head.Size < 132) return false;
  return std::memcmp(head.Begin(), "PAPYRUS", 7) != 0 && std::memcmp(head.Begin() + 128, "DICM", 4) == 0;
}

bool DcmParser::LoadPictureFromFile(const std::string& fileName, CImage& host) {
  (void)host;
  if (!IsDcm(fileName)) return false;
  return false;
}

bool DcmParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit) {
  return ThumbnailPattern::Run([&](CImage& scratch) { DcmParser().LoadPictureFromFile(fileName, scratch); },
                               graphics, width, height, colorBit);
}
