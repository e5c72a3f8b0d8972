#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The rows of the properties window's EXIF page, one per property item of the image:
// caption, value text, tag code and type letter. Entry 0 of each list is the header.
struct ExifRowLists {
  std::vector<std::string> PropertyName, Value, Code, Types;
  size_t Size() const { return PropertyName.size(); }
};

namespace ExifRows {

// Fills rows from a property buffer of `count` items (entry 0 the header). False, and
// rows left empty, when there are no items: then not even the header is shown. The
// walk stops at an item whose value runs past the buffer's end.
bool GetExifInfo(const std::vector<uint8_t>& buffer, int32_t count, ExifRowLists& rows);

// "B", "A", "S", "L", "R", "U", "SL"; empty for any other type code.
std::string GetPropertyTypeLetter(int32_t type);

// x as a continued-fraction approximation "p/q" (0.004 gives "1/250"); empty for a
// value that is no finite number or whose first term does not fit 64 bits.
std::string DecimalToFraction(double x);

}  // namespace ExifRows
