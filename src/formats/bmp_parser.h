#pragma once
#include <cstdint>
#include <string>

#include "platform/dib_transfer.h"
#include "formats/file_name_reader.h"

class CImage;
class FileHead;
struct FileBytes;
namespace platform {
class GpGraphics;
}

// Windows (40, 56, 108 and 124-byte headers) and OS/2 (12-byte header) bitmaps.
class BmpParser : public FileNameReader<BmpParser> {
 public:
  bool IsBmp(const std::string& fileName);
  static bool IsBmp(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  // system 0 writes the Windows family with flipRow, rle and format; any other value
  // the OS/2 family, which has none of these options.
  bool SavePictureToFile(const std::string& fileName, CImage& host, int32_t system, bool flipRow, bool rle,
                         int32_t format);
  using FileNameReader::GetImageThumbAndInfo;
  bool GetImageThumbAndInfo(const FileHead& head, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit);

  static int32_t MaskToShift(uint32_t mask) { return DibTransfer::MaskToShift(mask); }

  // Header length, compression and masks of a 16-bit layout (a Bmp16Layout code).
  struct BitFieldHeader {
    uint32_t HeaderSize = 40;
    uint32_t Compression = 0;
    DibTransfer::BitFieldMasks Masks;
  };
  static BitFieldHeader FillBitFieldHeader(int32_t format);

 private:
  bool LoadWindowsBitmap(const FileBytes& file, const std::string& fileName, CImage& host);
  bool LoadOs2Bitmap(const FileBytes& file, const std::string& fileName, CImage& host);
  bool SaveWindowsBitmap(const std::string& fileName, const CImage& host, bool flipRow, bool rle, int32_t format);
  bool SaveOs2Bitmap(const std::string& fileName, const CImage& host);
};
