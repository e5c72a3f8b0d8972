#pragma once
#include <cstdint>
#include <vector>

#include "formats/image_parser.h"

// The format classes in the order the load dispatch tries them. Detection asks the
// same rows by ascending code instead (which puts PCX before DDS).
const std::vector<FormatEntry>& FormatTable();

// The row of a code, or null when no class stands behind it yet.
const FormatEntry* FindFormat(int32_t code);
