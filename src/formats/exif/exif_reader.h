#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/exif/exif_property_buffer.h"

// Reads the TIFF structure of an EXIF segment into property items: the main directory
// first, then the EXIF and GPS directories, then the thumbnail's directory with its
// JPEG stream. Values come out little-endian whatever the file's byte order. Every
// offset and count is checked against the block; a directory is read at most once,
// so offsets that loop end the walk. Damaged parts are left out, never guessed.
namespace ExifReader {

std::vector<PropertyItem> ReadItems(const uint8_t* tiff, size_t size);

}  // namespace ExifReader
