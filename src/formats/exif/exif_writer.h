#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/exif/exif_property_buffer.h"

// Builds the EXIF segment of a JPEG file from property items: "Exif", two zero bytes
// and a little-endian TIFF structure whose directories (main, EXIF, GPS, thumbnail)
// each take the items that belong there, sorted by tag. The directory pointers and the
// thumbnail's position are computed anew, never copied from the items; the decoder's
// own items (quantisation tables) never go into a file. Text values end with a zero
// byte as TIFF readers expect.
namespace ExifWriter {

// The most a segment can hold after its 2-byte length.
constexpr size_t kMostSegment = 65533;

// Empty when no item belongs in a file. When the thumbnail makes the segment too large
// it is left out; when the segment is too large even without it, nothing is written.
std::vector<uint8_t> BuildSegment(const std::vector<PropertyItem>& items);

}  // namespace ExifWriter
