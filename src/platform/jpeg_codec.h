#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// JPEG decoding and encoding in memory on the system's JPEG library. Every call is
// self-contained: library errors end the call (never the process), a file may demand
// no more than kMostPixelsPerByte pixels per byte of its own size, and progressive
// files with an absurd number of scans are stopped.
namespace platform::Jpeg {

// Baseline Huffman coding spends at least a bit on every 8 x 8 block, so a real file
// never holds more than about 512 pixels per byte; the margin covers arithmetic coding.
constexpr int64_t kMostPixelsPerByte = 4096;
constexpr int32_t kMostScans = 500;

struct Header {
  int32_t Width = 0, Height = 0;
  int32_t Components = 0;  // 1 grey, 3 colour, 4 CMYK or YCCK
  bool Cmyk = false;
  bool AdobeMarker = false;  // APP14: CMYK values are stored inverted
  bool Jfif = false;
  int32_t DensityUnit = 0;  // JFIF: 0 aspect only, 1 dots per inch, 2 dots per cm
  uint16_t XDensity = 0, YDensity = 0;
  // The TIFF structure of the first "Exif" APP1 segment, without its 6-byte mark.
  std::vector<uint8_t> Exif;
  // Quantisation tables 0 and 1 in natural (row by row) order, when present.
  std::array<std::array<uint16_t, 64>, 2> Quant{};
  std::array<bool, 2> HasQuant{};
};

// Reads the header of an in-memory file. False when the library refuses it.
bool ReadHeader(const uint8_t* data, size_t size, Header& header);

// Destination of a decode: asked once with the header and the output size; returns
// the first row (rows `stride` bytes apart, top row first) or null to refuse. Grey
// files are written one byte a pixel, all others blue, green, red (CMYK converted).
using Allocate = std::function<uint8_t*(const Header&, int32_t width, int32_t height, bool grey, int64_t& stride)>;

// scaleDenom 1, 2, 4 or 8 shrinks while decoding. False when the file cannot be
// decoded or the destination refused it; a file cut short still decodes (its missing
// part grey), as image viewers show it.
bool Decode(const uint8_t* data, size_t size, int32_t scaleDenom, const Allocate& allocate, Header* header = nullptr);

struct EncodeParams {
  int32_t Width = 0, Height = 0;
  int32_t Quality = 75;      // 0 to 100
  uint16_t DensityDpi = 72;  // written into the JFIF segment
  // Written as an APP1 segment after the JFIF one when not empty (at most 65533 bytes).
  const std::vector<uint8_t>* App1 = nullptr;
};

// Row y of the picture as blue, green, red bytes (Width x 3).
using RowSource = std::function<const uint8_t*(int32_t y)>;

// Baseline file with the standard Huffman tables, 4:2:0 sampling and the accurate
// integer transform. out holds exactly the file's bytes.
bool Encode(const EncodeParams& params, const RowSource& rows, std::vector<uint8_t>& out);

}  // namespace platform::Jpeg
