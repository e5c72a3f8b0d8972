#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// Medical DICOM files: a 128-byte preamble, "DICM", then the data elements. Reads the
// first frame of uncompressed files (implicit or explicit VR, either byte order) as an
// 8-bit grey or a 24-bit image; compressed files are refused with a message. No writer.
class DcmParser : public FileNameReader<DcmParser> {
 public:
  bool IsDcm(const std::string& fileName);
  static bool IsDcm(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
};
