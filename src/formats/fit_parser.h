#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// Flexible image transport files: 80-character header cards in 2880-byte blocks, then
// one plane (grey) or three planes (red, green, blue) with their rows bottom-up.
// Samples of 8 bits load as they stand; 16- and 32-bit integers and 32- and 64-bit
// reals are scaled to 8 bits. The writer writes 8-bit grey and 24-bit images.
class FitParser : public FileNameReader<FitParser> {
 public:
  bool IsFit(const std::string& fileName);
  static bool IsFit(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  bool SavePictureToFile(const std::string& fileName, CImage& host);
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit);

  // The integer of a card's value text (columns 11 to 80): the part before any "/",
  // spaces around it ignored. Nothing when that is no 32-bit integer.
  static std::optional<int32_t> GetCardInteger(const std::string& value);
  // The same for real values ("1.0E+00", also with a "D" exponent).
  static std::optional<double> GetCardReal(const std::string& value);
};
