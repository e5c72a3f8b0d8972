#pragma once
#include <cstdint>
#include <string>
#include <vector>

class FileHead;

// What the element walk takes from a DICOM file: the image attributes and the bytes of
// the first frame.
struct DcmImageInfo {
  int32_t Rows = 0;
  int32_t Columns = 0;
  int32_t SamplesPerPixel = 0;
  int32_t BitsAllocated = 0;
  int32_t BitsStored = 0;
  bool Signed = false;
  int32_t PlanarConfiguration = 0;
  std::string Photometric;  // without its padding
  bool LittleEndian = true;  // byte order of 16-bit samples
  std::vector<uint8_t> Pixels;
};

enum class DcmWalkResult {
  Read,        // the first frame is in Pixels
  Compressed,  // the transfer syntax is one the reader cannot decode
  Failed,      // no usable pixel data: damaged, truncated or without an image
};

// Walks the data elements after the 132-byte head up to the pixel data. The file is
// expected to carry the DICOM mark (see DcmParser::IsDcm).
DcmWalkResult WalkDcmElements(const FileHead& head, DcmImageInfo& info);

// Bytes of one frame as the reader lays it out, or 0 when the attributes describe no
// image it can convert (a missing size, bits allocated other than 8 and 16).
uint64_t DcmFrameBytes(const DcmImageInfo& info);
