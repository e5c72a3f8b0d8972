#pragma once
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// DirectDraw surface files: the top-level surface only, uncompressed 16-, 24- and
// 32-bit bit-field pixels or DXT1 .. DXT5 blocks. Mipmaps, cube faces and volume
// slices after it are neither read nor written.
class DdsParser : public FileNameReader<DdsParser> {
 public:
  // The layouts the writer offers (the save dialog's order) and their codes.
  static constexpr int32_t kX1R5G5B5 = 0, kR5G6B5 = 1, kX4R4G4B4 = 4, kA1R5G5B5 = 5, kA4R4G4B4 = 6, kA8R8G8B8 = 7,
                           kR8G8B8 = 8;
  static constexpr int32_t kDxt1 = 0x31545844, kDxt2 = 0x32545844, kDxt3 = 0x33545844, kDxt4 = 0x34545844,
                           kDxt5 = 0x35545844;
  // RawDdsFileFormat after any uncompressed surface.
  static constexpr int32_t kUncompressed = kA8R8G8B8;

  bool IsDds(const std::string& fileName);
  static bool IsDds(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  // Host must be 32-bit ARGB. ddsFormat: one of the codes above.
  bool SavePictureToFile(const std::string& fileName, CImage& host, int32_t ddsFormat);
};
