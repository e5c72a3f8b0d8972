#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// X window dumps of file version 7: colour-mapped 8-bit and true-colour 16, 24 and
// 32-bit Z-format images.
class XwdParser : public FileNameReader<XwdParser> {
 public:
  using Header = std::array<uint32_t, 25>;

  bool IsXwd(const std::string& fileName);
  static bool IsXwd(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  // Writes 24-bit, 8-bit grey and 8-bit indexed images.
  bool SavePictureToFile(const std::string& fileName, CImage& host);

  // Fields of the header, in file order.
  enum Field {
    HeaderSize = 0, FileVersion, PixmapFormat, PixmapDepth, Width, Height, XOffset, ByteOrder, BitmapUnit,
    BitmapBitOrder, BitmapPad, BitsPerPixel, BytesPerLine, VisualClass, RedMask, GreenMask, BlueMask, BitsPerRgb,
    ColorMapEntries, NumberOfColors, WindowWidth, WindowHeight, WindowX, WindowY, WindowBorderWidth
  };
};
