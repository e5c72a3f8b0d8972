#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// Truevision Targa: colour-mapped (types 1, 9), true-colour (2, 10) and grey (3, 11)
// images, plain or run-length encoded, with the version-2 extension area and footer
// that keep the author and comment texts.
class TgaParser : public FileNameReader<TgaParser> {
 public:
  // The local time the writer stamps into the extension area.
  struct TimeStamp {
    uint16_t Month = 1, Day = 1, Year = 1970, Hour = 0, Minute = 0, Second = 0;
  };
  // Tests put a fixed clock here; by default the machine's local time.
  std::function<TimeStamp()> LocalTime = &NowLocal;

  bool IsTGA(const std::string& fileName);
  static bool IsTGA(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  // rle: asked for and, on return, whether the pixels were run-length encoded. Texts
  // are UTF-8; the file keeps them in the ANSI code page.
  bool SavePictureToFile(const std::string& fileName, CImage& host, bool& rle, const std::string& strAuthor,
                         const std::string& strComments);

  static TimeStamp NowLocal();
};
