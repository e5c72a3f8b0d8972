#pragma once
#include <cstdint>
#include <vector>

#include "formats/image_parser.h"

// The format classes in the order the load dispatch tries them. Detection asks the
// same rows by ascending code instead (which puts PCX before DDS).
const std::vector<FormatEntry>& FormatTable();

// The row of a code, or null when no class stands behind it yet.
const FormatEntry* FindFormat(int32_t code);

// The size check every reader makes before it allocates pixels: width x height pixels
// of bitsPerPixel bits (as the file stores them, decoded) within the pixel-memory cap
// and within fileSize times the format's expansion.
bool FormatSizePlausible(int32_t code, int64_t width, int64_t height, int64_t bitsPerPixel, uint64_t fileSize);
