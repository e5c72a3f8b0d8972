#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
namespace platform {
class GpGraphics;
}

// Interleaved bitmaps in an IFF "FORM"/"ILBM": 1 to 8 bit planes of palette indices or
// 24 planes of true colour, plain or ByteRun1.
class IffParser : public FileNameReader<IffParser> {
 public:
  bool IsIff(const std::string& fileName);
  static bool IsIff(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  // compress: ByteRun1 body. Images of 1, 4 and 8 bits are written as that many planes,
  // 24- and 32-bit ones as 24 planes (alpha is not kept).
  bool SavePictureToFile(const std::string& fileName, CImage& host, bool compress);

  // ByteRun1 of one block: runs of three or more equal bytes as run packets, the rest
  // as literal packets; control bytes 128 and 129 are never written.
  static void EncodeByteRun1(const uint8_t* data, size_t n, std::vector<uint8_t>& out);
  // Decodes a ByteRun1 stream into outSize bytes; packets are cut at either end and the
  // control byte 128 is skipped. Returns the bytes written.
  static size_t DecodeByteRun1(const uint8_t* data, size_t size, uint8_t* dst, size_t outSize);
};
