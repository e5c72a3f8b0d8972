#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CImage;

// What the two metafile readers share.
namespace MetafileLoad {

// Renders a placeable or enhanced metafile through its picture object (type 2 or
// 4, as expected) into a new 32-bit image: transparent white where nothing was
// drawn, opaque where the records drew.
bool RenderPicture(std::vector<uint8_t> bytes, int32_t expectedType, CImage& host);

// Writes the bytes a recorder made, through a temporary file; False for no bytes or
// a failed write.
bool WriteRecorded(const std::string& fileName, const std::vector<uint8_t>& bytes);

}  // namespace MetafileLoad
