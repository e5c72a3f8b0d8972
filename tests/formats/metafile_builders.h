#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "format_test_support.h"

// Small metafiles written record by record from the published layouts.
namespace formats_test {

// One enhanced-metafile record: type, size and 32-bit fields.
Bytes EmfRecord(uint32_t type, const std::vector<uint32_t>& fields);
// An enhanced metafile from the header of a fixture, its frame set to width x height
// pixels at 96 dots per inch and room for 16 objects, with the given records and an
// end record.
Bytes MakeEmf(int64_t width, int64_t height, const std::vector<Bytes>& records);

using WmfRecords = std::vector<std::pair<uint16_t, std::vector<uint16_t>>>;
// A plain Windows metafile: the 18-byte header, records of (function, parameters) and
// the end record.
Bytes MakePlainWmf(const WmfRecords& records);
// The same records behind a placeable header whose box is (0, 0, right, bottom) at
// the given units an inch.
Bytes MakePlaceableWmf(uint16_t right, uint16_t bottom, uint16_t unitsPerInch, const WmfRecords& records);
// The placeable fixture with its box set to (0, 0, right, bottom) at the given units
// an inch, its checksum made again.
Bytes PlaceableBox(uint16_t right, uint16_t bottom, uint16_t unitsPerInch);

// A 24-bit bottom-up bitmap info header and its rows for pixels given top row first
// as 0x00RRGGBB; a 1-bit one (table black, white) for bits given top row first.
struct DibBytes {
  Bytes Info, Bits;
};
DibBytes Dib24(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
DibBytes Dib1(int32_t width, int32_t height, const std::vector<uint8_t>& bits);

// 32-bit fields of bytes (padded with zeros to a multiple of 4).
std::vector<uint32_t> Words32(const Bytes& b);

}  // namespace formats_test
