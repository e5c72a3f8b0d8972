#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// Windows metafiles, placeable or plain. Reading plays the records into a new image;
// writing records the image as one bitmap transfer in a plain metafile.
class WmfParser : public FileNameReader<WmfParser> {
 public:
  bool IsWmf(const std::string& fileName, bool& placable);
  // Pure, on the head alone.
  static bool IsWmf(const FileHead& head, bool& placable);
  // The dispatch's recognition: placeable or not does not matter there.
  static bool IsWmfFile(const FileHead& head) {
    bool placable = false;
    return IsWmf(head, placable);
  }
  bool IsWmfFile(const std::string& fileName) {
    bool placable = false;
    return IsWmf(fileName, placable);
  }
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  bool SavePictureToFile(const std::string& fileName, CImage& host);

  // Exclusive-or of the ten 16-bit words at offsets 0 to 18 of a 22-byte placeable header.
  static uint16_t GetPlaceableChecksum(const uint8_t* header);
};
