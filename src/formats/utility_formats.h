#pragma once
#include <cstdint>
#include <string>

class FileHead;

namespace Utility {

// The ImageFormat code of a file by the format classes' recognition tests in
// ascending code order; 0 when the file is missing or no class knows it.
int32_t DetectImageFormat(const std::string& fileName);
// The same on a head already read.
int32_t DetectImageFormat(const FileHead& head);

// The comma-separated extensions of a format code; "Unknown" outside 1 to 26.
std::string GetFormatExtensions(int32_t imgFormat);

}  // namespace Utility
